/*
 * Applies, composes and inverts transforms made of a position, a rotation and a scale, and
 * converts them to and from matrices and flat float arrays. Points are scaled first, then rotated,
 * then moved; the inverse methods undo these steps in reverse order. Rotations are expected to be
 * unit length, because the conjugate serves as the inverse. Combine and Invert build their result
 * in a local before storing it, so the output may be one of the inputs.
 */
#include "engine/math/Transform.h"

#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"

namespace {
// A collapsed axis gives 0 instead of infinity, so its coordinate comes back as 0 from the inverse
// methods.
float ReciprocalOrZero(float scale) { return NearlyZero(scale) ? 0.0f : 1.0f / scale; }

// Leaves out.w as it was; callers that need a certain w must set it themselves.
void StoreXYZ(Vector4& out, const Vector4& v) {
    out.x = v.x;
    out.y = v.y;
    out.z = v.z;
}
}  // namespace

Transform& Transform::SetIdentity() {
    position = Vector4::Zero;
    rotation = Quaternion(0.0f, 0.0f, 0.0f, 1.0f);
    scale.x = 1.0f;
    scale.y = 1.0f;
    scale.z = 1.0f;
    return *this;
}

void Transform::ToMatrix(Matrix4& out) const {
    rotation.ToMatrix(out);
    const float factors[3] = {scale.x, scale.y, scale.z};
    // Scales whole columns because the scale acts before the rotation: column 0 is the rotated x
    // axis, so it takes scale.x in all three rows.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row) out(row, column) *= factors[column];
    out.m[12] = position.x;
    out.m[13] = position.y;
    out.m[14] = position.z;
    out.m[15] = 1.0f;
}

void Transform::ToMatrixUnscaled(Matrix4& out) const {
    rotation.ToMatrix(out);
    out.m[12] = position.x;
    out.m[13] = position.y;
    out.m[14] = position.z;
    out.m[15] = 1.0f;
}

void Transform::FromMatrix(Transform& out, const Matrix4& m) {
    out.position = m.GetColumn(3);
    Matrix4::GetScale(out.scale, m);
    // Works on a copy with the scale divided out of the three axis columns, since
    // Quaternion::FromMatrix needs a pure rotation. Column 3 is not touched, so element 15 goes
    // through as given and is expected to be 1.
    Matrix4 unit = m;
    for (int column = 0; column < 3; ++column) {
        float k = InverseLengthOrZero4(m.GetColumn(column));
        for (int row = 0; row < 4; ++row) unit(row, column) *= k;
    }
    Quaternion::FromMatrix(out.rotation, unit);
}

void Transform::SetFromMatrix(const Matrix4& m) { FromMatrix(*this, m); }

// Position is left out, as suits directions and offsets. With scale (2, 1, 1) and a quarter turn
// about +y, (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2).
void Transform::TransformVector(Vector4& out, const Vector4& v) const {
    Vector4 r;
    rotation.Rotate(r, Vector4(v.x * scale.x, v.y * scale.y, v.z * scale.z, 0.0f));
    StoreXYZ(out, r);
}

void Transform::InverseTransformVector(Vector4& out, const Vector4& v) const {
    Vector4 r;
    // The rotation has to come off first, because the scale factors belong to the axes before
    // rotation.
    rotation.Conjugate().Rotate(r, v);
    StoreXYZ(out, Vector4(r.x * ReciprocalOrZero(scale.x), r.y * ReciprocalOrZero(scale.y),
                          r.z * ReciprocalOrZero(scale.z), 0.0f));
}

void Transform::TransformPoint(Vector4& out, const Vector4& p) const {
    Vector4 r;
    rotation.Rotate(r, Vector4(p.x * scale.x, p.y * scale.y, p.z * scale.z, 0.0f));
    StoreXYZ(out, Add3(r, position));
}

void Transform::InverseTransformPoint(Vector4& out, const Vector4& p) const {
    Vector4 r;
    // With position (5, 0, 0), scale (2, 1, 1) and a quarter turn about +y, the point (5, 0, -2)
    // becomes (0, 0, -2), then (2, 0, 0), and finally (1, 0, 0).
    rotation.Conjugate().Rotate(r, Sub3(p, position));
    StoreXYZ(out, Vector4(r.x * ReciprocalOrZero(scale.x), r.y * ReciprocalOrZero(scale.y),
                          r.z * ReciprocalOrZero(scale.z), 0.0f));
}

void Transform::Combine(Transform& out, const Transform& parent, const Transform& child) {
    Transform r;
    parent.TransformPoint(r.position, child.position);
    // TransformPoint writes x, y and z only, so w is set here.
    r.position.w = 0.0f;

    Quaternion::Multiply(r.rotation, parent.rotation, child.rotation);
    // Keeps rounding errors from building up when results are combined again down a chain of
    // parents.
    r.rotation.Normalize();

    const Vector4& ps = parent.scale;
    // With a parent scale of about 1 the child's scale is taken over unchanged, which skips the
    // matrix work and its rounding.
    if (NearlyZero(ps.x - 1.0f) && NearlyZero(ps.y - 1.0f) && NearlyZero(ps.z - 1.0f)) {
        r.scale = child.scale;
    } else {
        // Each child axis, stretched by the parent's per-axis scale, keeps
        // only its length: the shear a non-uniform parent adds is dropped.
        Matrix4 childRotation;
        child.rotation.ToMatrix(childRotation);
        const float childScale[3] = {child.scale.x, child.scale.y, child.scale.z};
        float combined[3];
        for (int axis = 0; axis < 3; ++axis) {
            // The column is the child's axis as seen in the parent's space, where the parent's
            // scale applies. With parent scale (2, 1, 1) and an unscaled child turned a quarter
            // about +y, the child's x axis lies along -z and keeps length 1, while its z axis lies
            // along x and gets 2: the result is (1, 1, 2).
            Vector4 column = childRotation.GetColumn(axis);
            Vector4 stretched(column.x * ps.x, column.y * ps.y, column.z * ps.z, 0.0f);
            combined[axis] = childScale[axis] * Length3(stretched);
        }
        r.scale = Vector4(combined[0], combined[1], combined[2], child.scale.w);
    }
    out = r;
}

void Transform::Invert(Transform& out, const Transform& t) {
    Vector4 reciprocal(ReciprocalOrZero(t.scale.x), ReciprocalOrZero(t.scale.y), ReciprocalOrZero(t.scale.z), 0.0f);
    Quaternion inverse = t.rotation.Conjugate();
    Vector4 r;
    inverse.Rotate(r, t.position);
    Transform result;
    result.scale = reciprocal;
    result.rotation = inverse;
    // This is the origin sent through the inverse of t. With position (4, 0, 0), scale 2 and no
    // rotation, the result has scale 0.5 and position (-2, 0, 0): t takes x = 1 to 6, and the
    // result takes 6 back to 3 - 2 = 1.
    result.position = Vector4(-(r.x * reciprocal.x), -(r.y * reciprocal.y), -(r.z * reciprocal.z), 0.0f);
    out = result;
}

// The order of the ten floats must match Unpack. The w of position and scale is not stored.
void Transform::Pack(float out[10]) const {
    out[0] = position.x;
    out[1] = position.y;
    out[2] = position.z;
    out[3] = rotation.x;
    out[4] = rotation.y;
    out[5] = rotation.z;
    out[6] = rotation.w;
    out[7] = scale.x;
    out[8] = scale.y;
    out[9] = scale.z;
}

void Transform::Unpack(const float in[10]) {
    position.x = in[0];
    position.y = in[1];
    position.z = in[2];
    // The rotation is taken as stored, without normalising. The w of position and scale keeps its
    // old value.
    rotation = Quaternion(in[3], in[4], in[5], in[6]);
    scale.x = in[7];
    scale.y = in[8];
    scale.z = in[9];
}

// Rotation is compared component by component, so (0, 0, 0, -1) does not count as identity here.
bool Transform::IsIdentity() const {
    return NearlyZero(position.x) && NearlyZero(position.y) && NearlyZero(position.z) && NearlyZero(rotation.x) &&
           NearlyZero(rotation.y) && NearlyZero(rotation.z) && NearlyEqual(rotation.w, 1.0f) &&
           NearlyZero(scale.x - 1.0f) && NearlyZero(scale.y - 1.0f) && NearlyZero(scale.z - 1.0f);
}

bool Transform::NearlyEquals(const Transform& a, const Transform& b) {
    // For unit quaternions the dot product is 1 when they are equal and -1 when one is the
    // negative of the other, which is the same rotation; the absolute value below accepts both.
    float dot = a.rotation.x * b.rotation.x + a.rotation.y * b.rotation.y + a.rotation.z * b.rotation.z +
                a.rotation.w * b.rotation.w;
    return NearlyZero(a.position.x - b.position.x) && NearlyZero(a.position.y - b.position.y) &&
           NearlyZero(a.position.z - b.position.z) && NearlyEqual(std::fabs(dot), 1.0f) &&
           NearlyZero(a.scale.x - b.scale.x) && NearlyZero(a.scale.y - b.scale.y) && NearlyZero(a.scale.z - b.scale.z);
}
