/*
 * Holds the products, the rigid inverse, point projection and the scale and orthogonality queries
 * of the 4x4 matrix. The products and inverses compute into locals and store at the end, which is
 * what lets callers pass the same matrix as input and output. The affine and rigid variants are
 * shortcuts that presume a bottom row of (0, 0, 0, 1) and do not read it from their inputs.
 */
#include "engine/math/Matrix4.h"

#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Transform.h"
#include "engine/math/Vector3Ops.h"

const Matrix4 Matrix4::Identity;

void Matrix4::Multiply(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            r(row, column) = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column) +
                             a(row, 3) * b(3, column);
        }
    }
    out = r;
}

void Matrix4::MultiplyAffine(Matrix4& out, const Matrix4& a, const Matrix4& b) {
    float r[4][3];
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 3; ++row) {
            r[column][row] = a(row, 0) * b(0, column) + a(row, 1) * b(1, column) + a(row, 2) * b(2, column);
            // Column 3 of b is a point with an implied w of 1, so only it picks up a's
            // translation; the axis columns are directions.
            if (column == 3) r[column][row] += a(row, 3);
        }
    }
    // Row 3 is skipped, so an out that was not initialised as an affine matrix stays without a
    // valid bottom row.
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 3; ++row) out(row, column) = r[column][row];
}

void Matrix4::InvertRigid(Matrix4& out, const Matrix4& m) {
    Matrix4 r;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) r(row, column) = m(column, row);
    // The inverse translation is -(transposed rotation · translation), so the 3x3 part must be
    // filled first. For a quarter turn about z with translation (5, 0, 0) it comes to (0, 5, 0).
    for (int row = 0; row < 3; ++row) r(row, 3) = -(r(row, 0) * m(0, 3) + r(row, 1) * m(1, 3) + r(row, 2) * m(2, 3));
    r(3, 0) = 0.0f;
    r(3, 1) = 0.0f;
    r(3, 2) = 0.0f;
    r(3, 3) = 1.0f;
    out = r;
}

void Matrix4::Transpose(Matrix4& out, const Matrix4& m) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) r(row, column) = m(column, row);
    out = r;
}

void Matrix4::ProjectPoint(Vector4& out, const Vector4& p) const {
    const Matrix4& a = *this;
    // p.w is ignored and taken as 1. All four sums are finished before out is written, so out may
    // be p itself. The point must not lie where w is 0, as the divisions below have no guard.
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    out.x = x / w;
    out.y = y / w;
    out.z = z / w;
}

void Matrix4::GetScale(Vector4& out, const Matrix4& m) {
    out = Vector4(Length3(m.GetColumn(0)), Length3(m.GetColumn(1)), Length3(m.GetColumn(2)), 0.0f);
}

bool Matrix4::HasScale() const {
    for (int column = 0; column < 3; ++column) {
        Vector4 axis = GetColumn(column);
        // Comparing the squared length avoids a square root. A mirrored axis such as (-1, 0, 0)
        // also has length 1 and does not count as scale.
        if (!NearlyEqual(Dot3(axis, axis), 1.0f)) return true;
    }
    return false;
}

bool Matrix4::IsOrthogonal() const {
    Vector4 x = GetColumn(0);
    Vector4 y = GetColumn(1);
    Vector4 z = GetColumn(2);
    // The fourth elements take part, so nonzero entries in row 3 can make perpendicular axes fail.
    // Lengths are not normalised out: very short axes pass at any angle.
    return NearlyZero(Dot4(x, y)) && NearlyZero(Dot4(x, z)) && NearlyZero(Dot4(y, z));
}

bool Matrix4::IsOrthonormal() const {
    for (int column = 0; column < 3; ++column)
        if (!NearlyEqual(Length4(GetColumn(column)), 1.0f)) return false;
    return IsOrthogonal();
}

Matrix4& Matrix4::FromTransform(Matrix4& out, const Transform& t) {
    t.ToMatrix(out);
    return out;
}
