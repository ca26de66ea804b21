/*
 * Extends the spline with a third array, frames, that runs parallel to points and tangents. The
 * add, insert and remove methods change all three arrays together, so one index means the same
 * point in each. Evaluation goes through the base class's Locate, so orientation and scalar at t
 * come from the same segment and fraction as the position. FindNearby combines these: it walks the
 * curve with Advance and tests the point against the scalar at each sample.
 */
#include "engine/math/OrientedSpline.h"

#include <cmath>

#include "engine/math/Vector3Ops.h"

void OrientedSpline::Clear() {
    Spline::Clear();
    frames.Empty();
}

void OrientedSpline::AddPoint(const Vector4& point, const Vector4& tangent, const Vector4& orientation, float scalar) {
    points.Append(point);
    tangents.Append(tangent);
    frames.Append(Vector4(orientation.x, orientation.y, orientation.z, scalar));
}

bool OrientedSpline::InsertPoint(int index, const Vector4& point, const Vector4& tangent, const Vector4& orientation,
                                 float scalar) {
    if (index < 0 || index > points.Num() || index > tangents.Num() || index > frames.Num()) return false;
    points.Insert(index, point);
    tangents.Insert(index, tangent);
    frames.Insert(index, Vector4(orientation.x, orientation.y, orientation.z, scalar));
    return true;
}

bool OrientedSpline::RemovePoint(int index) {
    if (index < 0 || index >= points.Num() || index >= tangents.Num() || index >= frames.Num()) return false;
    points.RemoveIndex(index);
    tangents.RemoveIndex(index);
    frames.RemoveIndex(index);
    return true;
}

bool OrientedSpline::SetScalar(int index, float value) {
    if (index < 0 || index >= frames.Num()) return false;
    frames[index].w = value;
    return true;
}

// The upper bound matters because Locate's indices are in range for points, while frames can be
// shorter if the arrays were filled directly; a missing frame then blends as zero.
Vector4 OrientedSpline::FrameAt(int index) const { return index < frames.Num() ? frames[index] : Vector4::Zero; }

Vector4 OrientedSpline::EvaluateOrientation(float t) const {
    int i, j;
    float s;
    if (!Locate(t, &i, &j, &s)) return Vector4::Zero;
    Vector4 a = FrameAt(i);
    Vector4 b = FrameAt(j);
    float u = 1.0f - s;
    return NormalizeOrZero3(Vector4(u * a.x + s * b.x, u * a.y + s * b.y, u * a.z + s * b.z, 0.0f));
}

float OrientedSpline::EvaluateScalar(float t) const {
    int i, j;
    float s;
    if (!Locate(t, &i, &j, &s)) return 0.0f;
    return (1.0f - s) * FrameAt(i).w + s * FrameAt(j).w;
}

bool OrientedSpline::FindNearby(const Vector4& point, float margin, float* outT, float* outSide) const {
    const float end = static_cast<float>(points.Num() - 1);
    float best = 1000.0f;
    float bestT = -1.0f;
    float side = 0.0f;
    for (float t = 0.0f; t < end;) {
        Vector4 p = Evaluate(t);
        float d = Distance3(point, p);
        float width = EvaluateScalar(t) + margin;
        Vector4 direction = NormalizeOrZero3(EvaluateTangent(t));
        // bestT = -1 means nothing accepted yet, so the first sample within width is taken even if
        // it is farther than the initial best of 1000.
        if ((bestT == -1.0f || d < best) && d < width) {
            Vector4 offset = Sub3(point, p);
            // Dot product of the offset with (direction.z, 0, -direction.x), the direction
            // EvaluateSideOffset uses. Direction (0, 0, 1) and offset (2, 0, 0) give s = 2.
            float s = offset.x * direction.z - offset.z * direction.x;
            if (std::fabs(s) < width) {
                best = d;
                bestT = t;
                side = s;
            }
        }
        float next = Advance(t, 1.0f, 0.1f, nullptr);
        // Advance returns t unchanged when it cannot progress, which would otherwise loop forever.
        if (!(next > t)) break;
        t = next;
    }
    if (bestT == -1.0f) return false;
    if (outT != nullptr) *outT = bestT;
    if (outSide != nullptr) *outSide = side;
    return true;
}
