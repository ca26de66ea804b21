/*
 * Holds the point and tangent arrays and evaluates the cubic curve through them. Locate turns t
 * into two point indices and a fraction; Evaluate and EvaluateTangent weight the same two points
 * and tangents by that fraction, and EvaluateSideOffset combines their results. The arrays are
 * separate and may differ in length, so tangents are read through TangentAt, while Locate keeps
 * point indices in range.
 */
#include "engine/math/Spline.h"

#include <cmath>

#include "engine/math/Vector3Ops.h"

void Spline::Clear() {
    points.Empty();
    tangents.Empty();
}

Spline* Spline::Clone() const {
    Spline* copy = new Spline;
    copy->points.Reserve(points.Capacity());
    for (const Vector4& p : points) copy->points.Append(p);
    copy->tangents.Reserve(tangents.Capacity());
    for (const Vector4& t : tangents) copy->tangents.Append(t);
    return copy;
}

bool Spline::SetPoint(int index, const Vector4& value) {
    if (index < 0 || index >= points.Num()) return false;
    points[index] = value;
    return true;
}

bool Spline::SetTangent(int index, const Vector4& value) {
    if (index < 0 || index >= tangents.Num()) return false;
    tangents[index] = value;
    return true;
}

// The neighbour index is clamped at both ends, so an end tangent is half the difference to its one
// neighbour. Points at x = 0, 2, 6 give tangents 1, 3, 2. No tangents are appended, so the array
// must already have its entries.
void Spline::ComputeTangents() {
    int n = points.Num();
    if (n <= 2) return;
    for (int k = 0; k < n && k < tangents.Num(); ++k) {
        const Vector4& before = points[k > 0 ? k - 1 : 0];
        const Vector4& after = points[k < n - 1 ? k + 1 : n - 1];
        tangents[k] = Scale3(Sub3(after, before), 0.5f);
    }
}

bool Spline::Locate(float t, int* i, int* j, float* s) const {
    int n = points.Num();
    if (n == 0) return false;
    // Clamped before the conversion, so NaN and huge t stay in range.
    int segment = 0;
    if (t >= static_cast<float>(n - 1))
        segment = n - 1;
    else if (t > 0.0f)
        segment = static_cast<int>(t);
    *i = segment;
    *j = segment + 1 < n ? segment + 1 : n - 1;
    // Within 0..n-1 this is fmod(t, 1); outside it continues the end segments.
    *s = t - static_cast<float>(segment);
    return true;
}

Vector4 Spline::TangentAt(int index) const { return index < tangents.Num() ? tangents[index] : Vector4::Zero; }

Vector4 Spline::Evaluate(float t) const {
    int i, j;
    float s;
    if (!Locate(t, &i, &j, &s)) return Vector4::Zero;
    float s2 = s * s;
    float s3 = s2 * s;
    // At s = 0 only h00 is nonzero and at s = 1 only h01, both being 1, so the curve passes
    // through its points. At s = 0.5 the weights are 0.5, 0.125, 0.5 and -0.125.
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    const Vector4& p0 = points[i];
    const Vector4& p1 = points[j];
    Vector4 t0 = TangentAt(i);
    Vector4 t1 = TangentAt(j);
    return Vector4(h00 * p0.x + h10 * t0.x + h01 * p1.x + h11 * t1.x, h00 * p0.y + h10 * t0.y + h01 * p1.y + h11 * t1.y,
                   h00 * p0.z + h10 * t0.z + h01 * p1.z + h11 * t1.z, 0.0f);
}

Vector4 Spline::EvaluateTangent(float t) const {
    int i, j;
    float s;
    if (!Locate(t, &i, &j, &s)) return Vector4::Zero;
    float s2 = s * s;
    // The derivatives of h00 and h01 are a and -a, so both points enter as the single difference
    // p0 - p1. At s = 0.5, a is -1.5.
    float a = 6.0f * (s2 - s);
    float b = 3.0f * s2 - 4.0f * s + 1.0f;
    float c = 3.0f * s2 - 2.0f * s;
    Vector4 chord = Sub3(points[i], points[j]);
    Vector4 t0 = TangentAt(i);
    Vector4 t1 = TangentAt(j);
    return Vector4(chord.x * a + t0.x * b + t1.x * c, chord.y * a + t0.y * b + t1.y * c,
                   chord.z * a + t0.z * b + t1.z * c, 0.0f);
}

Vector4 Spline::EvaluateSideOffset(float t, float offset) const {
    Vector4 p = Evaluate(t);
    Vector4 tangent = EvaluateTangent(t);
    float k = InverseOrZero(Length3(tangent));
    // The side direction is (tangent.z, 0, -tangent.x), and height is kept. A tangent of (0, 0, 2)
    // with offset 3 moves the point by +3 in x.
    return Vector4(p.x + tangent.z * k * offset, p.y, p.z - tangent.x * k * offset, 0.0f);
}
