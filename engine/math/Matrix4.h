#pragma once
// The engine's 4x4 float matrix, column-major as OpenGL takes it: element
// (row r, column c) is m[4c + r]; columns 0 to 2 are the images of the x, y
// and z axes, elements 12 to 14 the translation. Points are column vectors
// multiplied on the right (p' = M·p).
//
// Every operation writes its result to an output the caller provides and
// allocates nothing. Outputs may alias inputs: results are formed in a local
// matrix before they are stored.

#include "engine/math/Vector4.h"

struct Transform;

struct Matrix4 {
    float m[16];

    // The identity.
    constexpr Matrix4() : m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}
    // Sixteen elements in storage (column) order.
    constexpr Matrix4(float m0, float m1, float m2, float m3, float m4, float m5, float m6, float m7, float m8,
                      float m9, float m10, float m11, float m12, float m13, float m14, float m15)
        : m{m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15} {}

    float& operator()(int row, int column) { return m[4 * column + row]; }
    float operator()(int row, int column) const { return m[4 * column + row]; }

    // Column c (0..3) as a vector, all four elements.
    Vector4 GetColumn(int column) const {
        return Vector4(m[4 * column], m[4 * column + 1], m[4 * column + 2], m[4 * column + 3]);
    }
    void SetColumn(int column, const Vector4& v) {
        m[4 * column] = v.x;
        m[4 * column + 1] = v.y;
        m[4 * column + 2] = v.z;
        m[4 * column + 3] = v.w;
    }

    // w' = row 3 · (p, 1); out.xyz = (M·(p, 1)).xyz / w'. out.w is not written.
    void ProjectPoint(Vector4& out, const Vector4& p) const;

    // True when the squared length (x, y, z) of any of columns 0 to 2 is not
    // NearlyEqual to 1.
    bool HasScale() const;
    // True when the pairwise four-component dot products of columns 0, 1, 2 are NearlyZero.
    bool IsOrthogonal() const;
    // True when columns 0, 1, 2 have four-component lengths NearlyEqual to 1 and are orthogonal.
    bool IsOrthonormal() const;

    // The identity; constant-initialised, so usable before main.
    static const Matrix4 Identity;

    // out = a·b.
    static void Multiply(Matrix4& out, const Matrix4& a, const Matrix4& b);
    // 3x3 of out = a's 3x3 · b's 3x3; out's translation = a's 3x3 · b's
    // translation + a's translation. Elements 3, 7, 11 and 15 of out keep
    // what they held.
    static void MultiplyAffine(Matrix4& out, const Matrix4& a, const Matrix4& b);
    // General inverse; all sixteen elements 0 when |det| < 2^-19.
    static void Invert(Matrix4& out, const Matrix4& m);
    // Inverse of an affine matrix; only element 15 = 1 (all others 0) when the
    // 3x3 determinant is NearlyZero.
    static void InvertAffine(Matrix4& out, const Matrix4& m);
    // Inverse of rotation plus translation (3x3 transposed); scale is not undone.
    static void InvertRigid(Matrix4& out, const Matrix4& m);
    static void Transpose(Matrix4& out, const Matrix4& m);
    static void Copy(Matrix4& out, const Matrix4& m) { out = m; }

    // (length of column 0, 1, 2 over x, y, z; 0).
    static void GetScale(Vector4& out, const Matrix4& m);

    // Right-handed rotations about one axis (radians, single-precision sine
    // and cosine); translation 0, row 3 = (0, 0, 0, 1).
    static void SetRotationX(Matrix4& out, float angle);
    static void SetRotationY(Matrix4& out, float angle);
    static void SetRotationZ(Matrix4& out, float angle);
    // Euler builders, the rotation orders 0, 1 and 2 of animation files.
    static void SetRotationXYZ(Matrix4& out, float x, float y, float z);  // Rx·Ry·Rz
    static void SetRotationZYX(Matrix4& out, float x, float y, float z);  // Rz·Ry·Rx
    static void SetRotationZXY(Matrix4& out, float x, float y, float z);  // Rz·Rx·Ry
    // Angles (x, y, z) with m = Rx(x)·Ry(y)·Rz(z); under gimbal lock
    // (|m02| > 0.999) the rotation about the locked axis lands in x and z = 0.
    // out.w is not written.
    static void GetEulerXYZ(Vector4& out, const Matrix4& m);

    // Rotation whose z axis is the normalised direction, with a y axis taken
    // from a fixed permutation of it. A zero direction gives the identity.
    static void SetRotationFromDirection(Matrix4& out, const Vector4& direction);

    // Blend of two rotation-plus-translation matrices: nlerp of their
    // rotations, linear translation, element 15 = 1.
    static void BlendRigid(Matrix4& out, const Matrix4& a, const Matrix4& b, float t);
    // The same with per-column scale blended linearly.
    static void Blend(Matrix4& out, const Matrix4& a, const Matrix4& b, float t);

    // The matrix of a transform (T·R·S); returns out.
    static Matrix4& FromTransform(Matrix4& out, const Transform& t);
};
static_assert(sizeof(Matrix4) == 64, "matrices go to GL and file records unchanged");
