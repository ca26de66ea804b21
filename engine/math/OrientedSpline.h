#pragma once
// A spline with a frame per point: an orientation vector in x, y, z and a
// scalar in w (the half width of the path there).

#include "engine/math/Spline.h"

class OrientedSpline : public Spline {
public:
    // Also empties the frames.
    void Clear() override;

    // Appends to points, tangents and frames; frame = (orientation x, y, z, scalar).
    void AddPoint(const Vector4& point, const Vector4& tangent, const Vector4& orientation, float scalar);
    // Inserts at index in all three arrays, moving later entries up; false
    // (nothing changes) when index exceeds any array's count.
    bool InsertPoint(int index, const Vector4& point, const Vector4& tangent, const Vector4& orientation, float scalar);
    // Removes index from all three arrays; false when it is not in all of them.
    bool RemovePoint(int index);
    // frames[index].w = value; false for an index outside the frames.
    bool SetScalar(int index, float value);

    // Normalised linear blend of the two frames' orientations (w 0); zero
    // when the blend has no length.
    Vector4 EvaluateOrientation(float t) const;
    // Linear blend of the two frames' scalars.
    float EvaluateScalar(float t) const;

    // Whether the point lies on the path: the nearest sample (about one unit
    // of arc apart) within scalar + margin of the point, both in distance and
    // sideways. t and the signed side offset (positive where a positive
    // EvaluateSideOffset goes) go to the outputs.
    bool FindNearby(const Vector4& point, float margin, float* outT, float* outSide) const;

    DynArray<Vector4> frames;

private:
    Vector4 FrameAt(int index) const;
};
