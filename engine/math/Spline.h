#pragma once
// Piecewise cubic Hermite curves through a list of points: the engine's paths.
//
// A spline of n points is sampled by t from 0 to n - 1: the integer part i
// selects the segment from point i to point min(i + 1, n - 1), the fraction
// s places the sample inside it; t = n - 1 is the last point exactly. Owners
// fill points and tangents directly (one tangent per point, in units per
// unit of t) and then call ComputeTangents or SetTangent.
//
// Out of the usual range the curve stays defined: below 0 segment 0 is
// extrapolated, beyond the last point the last segment continues, a missing
// tangent counts as zero, and an empty spline sits at the origin.

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"

class Spline {
public:
    Spline() = default;
    Spline(const Spline&) = default;
    Spline& operator=(const Spline&) = default;
    virtual ~Spline() = default;

    // Point and tangent counts 0; storage kept.
    virtual void Clear();
    // A new base Spline, whatever this one's class, with copies of both
    // arrays (same counts and capacities). The caller deletes it.
    virtual Spline* Clone() const;

    // points[index] / tangents[index] = value; false (nothing stored) for an
    // index outside the array.
    bool SetPoint(int index, const Vector4& value);
    bool SetTangent(int index, const Vector4& value);

    // Catmull-Rom tangents, overwriting the existing entries in place (w 0);
    // needs more than 2 points, otherwise nothing changes.
    void ComputeTangents();

    // Position at t (w = 0).
    Vector4 Evaluate(float t) const;
    // Derivative with respect to t (w = 0).
    Vector4 EvaluateTangent(float t) const;
    // The point at t moved sideways by offset in the horizontal plane: to the
    // left of the direction of travel for positive offsets when +y is up. A
    // zero tangent gives no side direction and the point itself.
    Vector4 EvaluateSideOffset(float t, float offset) const;

    // New t after walking forward about distance along the curve (chord
    // steps, stopping within tolerance), clamped to the last point. The
    // distance not walked goes to remaining when it is not null.
    float Advance(float t, float distance, float tolerance, float* remaining) const;
    // New t after walking backward about distance, clamped at 0.
    float Retreat(float t, float distance, float tolerance) const;
    // Arc length between two parameters; 0 when t1 lies within 0.001 of t0 or before it.
    float GetLength(float t0, float t1) const;
    // The sample nearest to point, samples about one unit of arc apart (ties
    // keep the earlier one); its t and distance go to the outputs. With fewer
    // than two points the only sample is t = 0.
    Vector4 ClosestPoint(const Vector4& point, float* outT, float* outDistance) const;

    DynArray<Vector4> points;    // x, y, z; w is free for subclasses
    DynArray<Vector4> tangents;  // x, y, z; w 0 when the library writes it

protected:
    // Segment start i (0..n-1), end j and fraction s for t; false when empty.
    bool Locate(float t, int* i, int* j, float* s) const;
    Vector4 TangentAt(int index) const;
};

// The spline game code embeds in its objects; adds nothing.
class PathSpline : public Spline {};
