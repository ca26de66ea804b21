#pragma once
// The engine's rotation: a quaternion of four plain floats, vector part x, y, z
// and scalar part w.
//
// Rotations are active and right-handed: q rotates v as q·(v, 0)·conj(q).
// The product a·b applies b first, then a (a parent composes as parent·child).

#include "engine/math/Vector4.h"

struct Matrix4;

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    // The identity rotation (0, 0, 0, 1).
    Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // Stores the four components in that order.
    void Set(float x_, float y_, float z_, float w_) {
        x = x_;
        y = y_;
        z = z_;
        w = w_;
    }

    // The rotation matrix acting on column vectors; translation 0, row 3 = (0, 0, 0, 1).
    void ToMatrix(Matrix4& out) const;

    // Rotates v (x, y, z) with quaternion products; out.w = 0. out may be v.
    void Rotate(Vector4& out, const Vector4& v) const;

    // (-x, -y, -z, w): the inverse of a unit quaternion.
    Quaternion Conjugate() const { return Quaternion(-x, -y, -z, w); }

    // Guarded normalisation: multiplies by 1 / length when the length is at
    // least 0.0001, else by 10000, so a zero quaternion stays zero.
    void Normalize();

    bool operator==(const Quaternion& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quaternion& o) const { return !(*this == o); }

    // (axis·sin(angle/2), cos(angle/2)), sine and cosine in double precision
    // from the single-precision half angle. The axis is expected to be unit
    // length and is not normalised here. Angle in radians.
    static void FromAxisAngle(Quaternion& out, const Vector4& axis, float angle);

    // The rotation of m's upper-left 3x3, which must be a pure rotation
    // (m's element 15 takes part and is expected to be 1).
    static void FromMatrix(Quaternion& out, const Matrix4& m);

    // Hamilton product a·b (b applied first). out may be a or b.
    static void Multiply(Quaternion& out, const Quaternion& a, const Quaternion& b);

    // Normalised linear blend along the shorter arc; t = 0 gives a (or -a
    // when a·b is negative, -0 included).
    static void Nlerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t);

    // Spherical blend without shorter-arc correction; linear above
    // a·b = 0.9995. The spherical result is not renormalised.
    static void Slerp(Quaternion& out, const Quaternion& a, const Quaternion& b, float t);
};
static_assert(sizeof(Quaternion) == 16, "records place quaternions at fixed word positions");
