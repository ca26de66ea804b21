#pragma once
// Position, rotation and per-axis scale: the matrix T(position)·R(rotation)·
// S(scale). A point is scaled first, then rotated, then moved. The fourth
// components of position and scale carry no meaning.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

struct Matrix4;

struct Transform {
    Vector4 position;
    Quaternion rotation;
    Vector4 scale;

    // Arrays of transforms are built with this and filled later.
    Transform() = default;
    // Scale x, y, z = 1; scale w stays 0.
    Transform(const Vector4& position_, const Quaternion& rotation_)
        : position(position_), rotation(rotation_), scale(1.0f, 1.0f, 1.0f, 0.0f) {}
    Transform(const Vector4& position_, const Quaternion& rotation_, const Vector4& scale_)
        : position(position_), rotation(rotation_), scale(scale_) {}

    // Position (0, 0, 0, 0), rotation (0, 0, 0, 1), scale x, y, z = 1 (w kept).
    Transform& SetIdentity();
    // Copies all four components.
    void SetPosition(const Vector4& v) { position = v; }
    void SetRotation(const Quaternion& q) { rotation = q; }
    void SetScale(const Vector4& v) { scale = v; }

    // The rotation matrix with columns 0 to 2 scaled by scale x, y, z,
    // translation = position, element 15 = 1.
    void ToMatrix(Matrix4& out) const;
    // Rotation and translation only.
    void ToMatrixUnscaled(Matrix4& out) const;
    // The same decomposition as FromMatrix, into this transform.
    void SetFromMatrix(const Matrix4& m);

    // The four below write out.x, y, z only; out may be the input.
    // Rotation of (v scaled per axis); no translation.
    void TransformVector(Vector4& out, const Vector4& v) const;
    // conj(rotation) applied to v, then per-axis reciprocal scale (0 where
    // the scale is NearlyZero).
    void InverseTransformVector(Vector4& out, const Vector4& v) const;
    // Rotation of (p scaled per axis) plus position.
    void TransformPoint(Vector4& out, const Vector4& p) const;
    // conj(rotation) applied to (p - position), then per-axis reciprocal scale.
    void InverseTransformPoint(Vector4& out, const Vector4& p) const;

    // position x, y, z; rotation x, y, z, w; scale x, y, z.
    void Pack(float out[10]) const;
    // The reverse of Pack; position w and scale w keep what they held.
    void Unpack(const float in[10]);

    // Position and rotation vector part NearlyZero, rotation w NearlyEqual to
    // 1, scale - 1 NearlyZero on x, y, z.
    bool IsIdentity() const;

    // Decomposition of m = T·R·S: position = column 3 (w = element 15),
    // scale = column lengths (always positive), rotation from the columns
    // divided by their lengths. A column of zero length stays zero.
    static void FromMatrix(Transform& out, const Matrix4& m);
    // The child expressed in the parent's space; under a non-uniform parent
    // scale the nearest position-rotation-scale approximation. out may be
    // parent or child.
    static void Combine(Transform& out, const Transform& parent, const Transform& child);
    // Reciprocal scale (0 where NearlyZero), conjugate rotation, and the
    // position that undoes t's; position w and scale w = 0. out may be t.
    static void Invert(Transform& out, const Transform& t);
    // Positions and scales within NearlyZero, rotations equal up to sign.
    static bool NearlyEquals(const Transform& a, const Transform& b);
};
static_assert(sizeof(Transform) == 48, "position, rotation, scale: three 16-byte values");
