/*
 * Multiplies, transposes and re-squares 3x3 rotation blocks held as Vector4 columns. Both
 * Orthonormalize overloads go through one helper, so a Matrix3 and the axes of a Matrix4 are
 * treated alike.
 */
#include "engine/math/Matrix3.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"

void Matrix3::Multiply(Matrix3& out, const Matrix3& a, const Matrix3& b) {
    // The product is collected here first, since writing into out directly would spoil columns
    // still to be read when it is also a or b.
    float r[3][3];
    for (int column = 0; column < 3; ++column) {
        const Vector4& bc = b.columns[column];
        r[column][0] = a.columns[0].x * bc.x + a.columns[1].x * bc.y + a.columns[2].x * bc.z;
        r[column][1] = a.columns[0].y * bc.x + a.columns[1].y * bc.y + a.columns[2].y * bc.z;
        r[column][2] = a.columns[0].z * bc.x + a.columns[1].z * bc.y + a.columns[2].z * bc.z;
    }
    for (int column = 0; column < 3; ++column) {
        out.columns[column].x = r[column][0];
        out.columns[column].y = r[column][1];
        out.columns[column].z = r[column][2];
    }
}

void Matrix3::FromMatrix4Transposed(Matrix3& out, const Matrix4& m) {
    for (int row = 0; row < 3; ++row) {
        out.columns[row].x = m(row, 0);
        out.columns[row].y = m(row, 1);
        out.columns[row].z = m(row, 2);
    }
}

namespace {
// The z axis keeps its direction and the others give way. With z = (0, 0, 2) and x = (1, 0, 1), z
// becomes (0, 0, 1) and x loses its z part to become (1, 0, 0).
void OrthonormalizeAxes(Vector4& xAxis, Vector4& yAxis, Vector4& zAxis) {
    Vector4 z = NormalizeOrZero3(zAxis);
    Vector4 x = NormalizeOrZero3(Sub3(xAxis, Scale3(z, Dot3(xAxis, z))));
    // Both projections use the original yAxis; subtracting them one after the other works because
    // x is already perpendicular to z.
    Vector4 y = NormalizeOrZero3(Sub3(Sub3(yAxis, Scale3(z, Dot3(yAxis, z))), Scale3(x, Dot3(yAxis, x))));
    xAxis = x;
    yAxis = y;
    zAxis = z;
}
}  // namespace

void Matrix3::Orthonormalize(Matrix3& m) { OrthonormalizeAxes(m.columns[0], m.columns[1], m.columns[2]); }

void Matrix3::Orthonormalize(Matrix4& m) {
    Vector4 x = m.GetColumn(0);
    Vector4 y = m.GetColumn(1);
    Vector4 z = m.GetColumn(2);
    OrthonormalizeAxes(x, y, z);
    // Column 3 is not touched, so the translation survives.
    m.SetColumn(0, x);
    m.SetColumn(1, y);
    m.SetColumn(2, z);
}
