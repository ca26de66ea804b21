// Rotation builders, Euler extraction and blends of Matrix4.
#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3Ops.h"

// Starting from the identity leaves just the four elements of the turning plane to set. A quarter
// turn takes the y axis to z.
void Matrix4::SetRotationX(Matrix4& out, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    out = Matrix4();
    out(1, 1) = c;
    out(1, 2) = -s;
    out(2, 1) = s;
    out(2, 2) = c;
}

// The minus sign sits below the diagonal here, unlike in the X and Z builders, because the
// positive turn runs from z to x: a quarter turn takes z to x.
void Matrix4::SetRotationY(Matrix4& out, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    out = Matrix4();
    out(0, 0) = c;
    out(0, 2) = s;
    out(2, 0) = -s;
    out(2, 2) = c;
}

// A quarter turn takes the x axis to y.
void Matrix4::SetRotationZ(Matrix4& out, float angle) {
    float c = std::cos(angle);
    float s = std::sin(angle);
    out = Matrix4();
    out(0, 0) = c;
    out(0, 1) = -s;
    out(1, 0) = s;
    out(1, 1) = c;
}

namespace {
// out = first·second·third.
void Product3(Matrix4& out, const Matrix4& first, const Matrix4& second, const Matrix4& third) {
    Matrix4 partial;
    // Points are multiplied on the right, so third acts on a point first and first acts last.
    Matrix4::Multiply(partial, second, third);
    Matrix4::Multiply(out, first, partial);
}
}  // namespace

void Matrix4::SetRotationXYZ(Matrix4& out, float x, float y, float z) {
    Matrix4 rx, ry, rz;
    SetRotationX(rx, x);
    SetRotationY(ry, y);
    SetRotationZ(rz, z);
    Product3(out, rx, ry, rz);
}

void Matrix4::SetRotationZYX(Matrix4& out, float x, float y, float z) {
    Matrix4 rx, ry, rz;
    SetRotationX(rx, x);
    SetRotationY(ry, y);
    SetRotationZ(rz, z);
    // The argument order stays x, y, z in all three builders; only the product changes. Here a
    // point turns about x first, then y, then z.
    Product3(out, rz, ry, rx);
}

void Matrix4::SetRotationZXY(Matrix4& out, float x, float y, float z) {
    Matrix4 rx, ry, rz;
    SetRotationX(rx, x);
    SetRotationY(ry, y);
    SetRotationZ(rz, z);
    Product3(out, rz, rx, ry);
}

// In Rx·Ry·Rz, m02 is sin y, m12 and m22 are -sin x·cos y and cos x·cos y, and m01 and m00 are
// -cos y·sin z and cos y·cos z. Each pair yields its angle through atan2, and the leading minus
// cancels the one in the sine term.
void Matrix4::GetEulerXYZ(Vector4& out, const Matrix4& m) {
    float m02 = m(0, 2);
    if (m02 >= -0.999f && m02 <= 0.999f) {
        float y = std::asin(m02);
        // asin returns y within ±90 degrees, so cos y is positive and k leaves the quadrants
        // alone. The 0.999 bound keeps cos y above about 0.044, away from a division by zero.
        float k = 1.0f / std::cos(y);
        out.x = -std::atan2(m(1, 2) * k, m(2, 2) * k);
        out.y = y;
        out.z = -std::atan2(m(0, 1) * k, m(0, 0) * k);
        return;
    }
    // Gimbal lock: x and z turn about the same axis; all of it goes to x.
    float s = std::signbit(m02) ? -1.0f : 1.0f;
    // With y at +90 degrees m10 and m20 are sin(x + z) and -cos(x + z), so x receives the sum; at
    // -90 degrees it receives x - z. Input angles x = 0.3 and z = 0.2 come back as 0.5 or 0.1.
    out.x = -std::atan2(-s * m(1, 0), -s * m(2, 0));
    out.y = s * 1.5707964f;
    out.z = 0.0f;
}

// The roll about the direction follows from the permutation, not from a world up axis: direction
// (0, 0, 1) gives x = (0, 1, 0) and y = (-1, 0, 0), not the identity.
void Matrix4::SetRotationFromDirection(Matrix4& out, const Vector4& direction) {
    Vector4 z = NormalizeOrZero3(direction);
    if (z == Vector4::Zero) {
        // No direction to face: keep the axes as they are.
        out = Matrix4();
        return;
    }
    // A fixed permutation of z stands in for an up vector; it is parallel to
    // z only along ±(1, -1, 1), where a second permutation takes over.
    Vector4 y = NormalizeOrZero3(Cross3(z, Vector4(z.y, z.z, -z.x, 0.0f)));
    if (y == Vector4::Zero) y = NormalizeOrZero3(Cross3(z, Vector4(z.z, z.x, z.y, 0.0f)));
    // y and z are perpendicular unit vectors, so x has unit length without normalising, and this
    // operand order makes the axes right-handed.
    Vector4 x = Cross3(y, z);
    out = Matrix4();
    out.SetColumn(0, x);
    out.SetColumn(1, y);
    out.SetColumn(2, z);
}

namespace {
Vector4 Lerp4(const Vector4& a, const Vector4& b, float t) {
    float u = 1.0f - t;
    return Vector4(u * a.x + t * b.x, u * a.y + t * b.y, u * a.z + t * b.z, u * a.w + t * b.w);
}

// The axes of a and b should have unit length, since only a rotation is extracted from them; Blend
// divides the scale out first for this reason.
void BlendRotationAndTranslation(Matrix4& out, const Matrix4& a, const Matrix4& b, float t) {
    Quaternion qa, qb, q;
    Quaternion::FromMatrix(qa, a);
    Quaternion::FromMatrix(qb, b);
    Quaternion::Nlerp(q, qa, qb, t);
    // Read before ToMatrix writes to out, which may be the same matrix as a or b.
    Vector4 translation = Lerp4(a.GetColumn(3), b.GetColumn(3), t);
    q.ToMatrix(out);
    out.m[12] = translation.x;
    out.m[13] = translation.y;
    out.m[14] = translation.z;
    out.m[15] = 1.0f;
}
}  // namespace

void Matrix4::BlendRigid(Matrix4& out, const Matrix4& a, const Matrix4& b, float t) {
    BlendRotationAndTranslation(out, a, b, t);
}

void Matrix4::Blend(Matrix4& out, const Matrix4& a, const Matrix4& b, float t) {
    Matrix4 unitA = a;
    Matrix4 unitB = b;
    float lengthA[3];
    float lengthB[3];
    for (int column = 0; column < 3; ++column) {
        // A collapsed axis stays zero instead of turning into NaN.
        lengthA[column] = Length4(a.GetColumn(column));
        lengthB[column] = Length4(b.GetColumn(column));
        float ka = InverseOrZero(lengthA[column]);
        float kb = InverseOrZero(lengthB[column]);
        // Column 3 is left out of the scaling, so the translations enter the blend unchanged.
        for (int row = 0; row < 4; ++row) {
            unitA(row, column) *= ka;
            unitB(row, column) *= kb;
        }
    }
    Matrix4 r;
    BlendRotationAndTranslation(r, unitA, unitB, t);
    for (int column = 0; column < 3; ++column) {
        // Lengths 1 and 3 at t = 0.25 give 0.75 + 0.75 = 1.5. The scale goes back on after the
        // rotation blend, along the blended axes.
        float scale = (1.0f - t) * lengthA[column] + t * lengthB[column];
        for (int row = 0; row < 3; ++row) r(row, column) *= scale;
        r(3, column) = 0.0f;
    }
    out = r;
}
