/*
 * Builds rotations from an axis and angle or from a matrix, composes and applies them, and blends
 * between two of them. Multiply is the base for Rotate, and the two blends share Dot and
 * Normalize. The formulas for rotating and for matrices assume unit length, which Multiply and the
 * spherical blend do not restore, so callers that chain many results need Normalize.
 */
#include "engine/math/Quaternion.h"

#include <cmath>

#include "engine/math/Matrix4.h"

namespace {
// The guarded-normalisation factor of a four-component length.
float GuardedScale(float length) { return length >= 0.0001f ? 1.0f / length : 10000.0f; }

float Length(const Quaternion& q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

float Dot(const Quaternion& a, const Quaternion& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
}  // namespace

void Quaternion::Normalize() {
    float k = GuardedScale(Length(*this));
    x *= k;
    y *= k;
    z *= k;
    w *= k;
}

// The half angle is used because the quaternion acts twice in q·v·conj(q). A quarter turn about +y
// gives about (0, 0.7071, 0, 0.7071).
void Quaternion::FromAxisAngle(Quaternion& out, const Vector4& axis, float angle) {
    float half = angle * 0.5f;
    double s = std::sin(static_cast<double>(half));
    double c = std::cos(static_cast<double>(half));
    out.x = static_cast<float>(axis.x * s);
    out.y = static_cast<float>(axis.y * s);
    out.z = static_cast<float>(axis.z * s);
    out.w = static_cast<float>(c);
}

// Elements are stored column by column, so m[0..2] is where the x axis goes. For the quarter turn
// about +y, m[0] = 0 and m[2] = -1: x turns to -z. A quaternion that is not unit length gives a
// matrix that is not a pure rotation.
void Quaternion::ToMatrix(Matrix4& out) const {
    float* m = out.m;
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + w * z);
    m[2] = 2.0f * (x * z - w * y);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y - w * z);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + w * x);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z + w * y);
    m[9] = 2.0f * (y * z - w * x);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = 0.0f;
    m[13] = 0.0f;
    m[14] = 0.0f;
    m[15] = 1.0f;
}

// For a pure rotation the four candidates equal 4w², 4x², 4y² and 4z². They sum to 4, so the
// largest is at least 1, and building from it keeps the division by s away from zero. For a half
// turn about y the diagonal is -1, 1, -1, 1: candidateW is 0 and candidateY is 4, so y = 1 and the
// rest are 0.
void Quaternion::FromMatrix(Quaternion& out, const Matrix4& matrix) {
    auto e = [&matrix](int row, int column) { return matrix.m[4 * column + row]; };
    float m00 = e(0, 0), m11 = e(1, 1), m22 = e(2, 2), m33 = e(3, 3);
    float candidateW = m00 + m11 + m22 + m33;
    float candidateX = m00 - m11 - m22 + m33;
    float candidateY = m11 - m00 - m22 + m33;
    float candidateZ = m22 - m00 - m11 + m33;

    // Ties go to the later branch in the order w, x, y, z.
    if (candidateW > candidateX && candidateW > candidateY && candidateW > candidateZ) {
        // s is |w|, and k = 1 / (4w) turns a difference such as e(2, 1) - e(1, 2) = 4wx into x.
        // The other branches do the same with their own component, which therefore comes out
        // positive; w may then be negative.
        float s = std::sqrt(candidateW) * 0.5f;
        float k = 0.25f / s;
        out.w = s;
        out.x = (e(2, 1) - e(1, 2)) * k;
        out.y = (e(0, 2) - e(2, 0)) * k;
        out.z = (e(1, 0) - e(0, 1)) * k;
    } else if (candidateX > candidateY && candidateX > candidateZ) {
        float s = std::sqrt(candidateX) * 0.5f;
        float k = 0.25f / s;
        out.x = s;
        out.y = (e(1, 0) + e(0, 1)) * k;
        out.z = (e(0, 2) + e(2, 0)) * k;
        out.w = (e(2, 1) - e(1, 2)) * k;
    } else if (candidateY > candidateZ) {
        float s = std::sqrt(candidateY) * 0.5f;
        float k = 0.25f / s;
        out.x = (e(1, 0) + e(0, 1)) * k;
        out.y = s;
        out.z = (e(2, 1) + e(1, 2)) * k;
        out.w = (e(0, 2) - e(2, 0)) * k;
    } else {
        float s = std::sqrt(candidateZ) * 0.5f;
        float k = 0.25f / s;
        out.x = (e(0, 2) + e(2, 0)) * k;
        out.y = (e(2, 1) + e(1, 2)) * k;
        out.z = s;
        out.w = (e(1, 0) - e(0, 1)) * k;
    }
}

void Quaternion::Multiply(Quaternion& out, const Quaternion& a, const Quaternion& b) {
    // The local result keeps a and b intact until all four components are computed; Rotate relies
    // on this when it passes p as both input and output.
    Quaternion r(a.w * b.x + b.w * a.x + (a.y * b.z - a.z * b.y), a.w * b.y + b.w * a.y + (a.z * b.x - a.x * b.z),
                 a.w * b.z + b.w * a.z + (a.x * b.y - a.y * b.x), a.w * b.w - (a.x * b.x + a.y * b.y + a.z * b.z));
    out = r;
}

void Quaternion::Rotate(Vector4& out, const Vector4& v) const {
    Quaternion p;
    // v enters as a quaternion with w = 0, whatever its own w. The conjugate stands in for the
    // inverse, so a quaternion of length L would also scale v by L².
    Multiply(p, *this, Quaternion(v.x, v.y, v.z, 0.0f));
    Multiply(p, p, Conjugate());
    out = Vector4(p.x, p.y, p.z, 0.0f);
}

void Quaternion::Nlerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    Quaternion r;
    // q and -q are the same rotation, so negating a changes the path of the blend but not its
    // start. The sign bit test also sends a dot product of -0 here.
    if (std::signbit(d)) {
        // Blend from -a to b, the shorter arc.
        r = Quaternion((a.x + b.x) * t - a.x, (a.y + b.y) * t - a.y, (a.z + b.z) * t - a.z, (a.w + b.w) * t - a.w);
    } else {
        r = Quaternion(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
    }
    r.Normalize();
    out = r;
}

void Quaternion::Slerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t) {
    float d = Dot(a, b);
    // Close to parallel, the perpendicular part computed below would be a tiny difference of
    // nearly equal numbers, so its direction would be mostly rounding error.
    if (d > 0.9995f) {
        Quaternion r(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t);
        r.Normalize();
        out = r;
        return;
    }
    // Rounding can push the dot product of two unit quaternions slightly below -1, where acos
    // returns NaN.
    if (d < -1.0f) d = -1.0f;
    if (d > 1.0f) d = 1.0f;
    float theta = std::acos(d) * t;
    // Removing a's share from b leaves the part perpendicular to a; once normalised, a and c span
    // the arc, and the result lies theta along it from a. With d = 0 and t = 0.5, theta is 45
    // degrees and both weights are 0.7071.
    Quaternion c(b.x - a.x * d, b.y - a.y * d, b.z - a.z * d, b.w - a.w * d);
    c.Normalize();
    float cosTheta = std::cos(theta);
    float sinTheta = std::sin(theta);
    out = Quaternion(a.x * cosTheta + c.x * sinTheta, a.y * cosTheta + c.y * sinTheta, a.z * cosTheta + c.z * sinTheta,
                     a.w * cosTheta + c.w * sinTheta);
}
