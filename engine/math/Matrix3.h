#pragma once
// A 3x3 rotation block: three Vector4 columns, the x, y and z axes. The
// fourth components carry no meaning. The same twelve floats are the first
// three columns of a Matrix4.

#include "engine/math/Vector4.h"

struct Matrix4;

struct Matrix3 {
    Vector4 columns[3];

    // out = a·b over three columns of three components; the fourth
    // components of out are not written. out may alias a or b.
    static void Multiply(Matrix3& out, const Matrix3& a, const Matrix3& b);
    // out's columns are rows 0 to 2 of m's upper-left 3x3 (its transpose);
    // the fourth components are not written.
    static void FromMatrix4Transposed(Matrix3& out, const Matrix4& m);
    // Gram-Schmidt from the z axis: z, then x, then y; fourth components 0.
    // An axis that collapses to zero length stays zero instead of NaN.
    static void Orthonormalize(Matrix3& m);
    // The same on the first three columns of a Matrix4.
    static void Orthonormalize(Matrix4& m);
};
static_assert(sizeof(Matrix3) == 48, "a Matrix3 is the first three columns of a Matrix4");
