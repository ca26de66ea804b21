/*
 * Checks the position, rotation and scale transform against the equivalent 4x4 matrix and against
 * its own inverse. Points go through both routes and must agree, then come back through the
 * inverse functions. Combining, inverting, packing and comparing are tested with uniform,
 * non-uniform and zero scales, because a single scale vector cannot describe every product or
 * inverse. Several checks follow the unused w components, which some functions keep, some set and
 * some clear.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"

namespace {

// Normalises the axis first because FromAxisAngle takes it as it is. A zero axis would divide by
// zero here, so callers must pass a direction.
Quaternion AxisAngle(float x, float y, float z, float angle) {
    float length = std::sqrt(x * x + y * y + z * z);
    Quaternion q;
    Quaternion::FromAxisAngle(q, Vector4(x / length, y / length, z / length, 0), angle);
    return q;
}

// Position and rotation are fixed and only the scale varies. The direction check in the first test
// relies on this position, (1, -2, 3).
Transform Sample(float sx, float sy, float sz) {
    return Transform(Vector4(1, -2, 3, 0), AxisAngle(1, 2, -0.5f, 0.9f), Vector4(sx, sy, sz, 0));
}

const Vector4 kPoints[] = {Vector4(0, 0, 0, 0), Vector4(1, 0, 0, 0), Vector4(-2, 0.5f, 4, 0)};

TEST(Transform, MatrixAgreesWithPointAndVectorTransforms) {
    const Transform samples[] = {Sample(1, 1, 1), Sample(2, 0.5f, 3)};
    for (const Transform& t : samples) {
        Matrix4 m;
        Matrix4 same;
        t.ToMatrix(m);
        // Tolerance 0: both entry points must produce identical elements, and FromTransform also
        // returns the matrix it filled.
        EXPECT_TRUE(NearM(Matrix4::FromTransform(same, t), m, 0.0f));
        EXPECT_EQ(m.m[15], 1.0f);
        EXPECT_EQ(m.m[3], 0.0f);
        for (const Vector4& p : kPoints) {
            Vector4 viaTransform(0, 0, 0, 42);
            t.TransformPoint(viaTransform, p);
            EXPECT_TRUE(Near3(viaTransform, MulPoint(m, p), 1e-5f));
            // TransformPoint writes x, y and z only, so whatever the caller had in w stays.
            EXPECT_EQ(viaTransform.w, 42.0f);

            Vector4 direction;
            t.TransformVector(direction, p);
            Vector4 expected = MulPoint(m, p);
            // A direction ignores the translation, so it equals the transformed point minus (1,
            // -2, 3).
            EXPECT_TRUE(Near3(direction, Vector4(expected.x - 1, expected.y + 2, expected.z - 3, 0), 1e-5f));

            Vector4 back;
            t.InverseTransformPoint(back, viaTransform);
            EXPECT_TRUE(Near3(back, p, 1e-5f));
            t.InverseTransformVector(back, direction);
            EXPECT_TRUE(Near3(back, p, 1e-5f));
        }
        Matrix4 unscaled;
        t.ToMatrixUnscaled(unscaled);
        EXPECT_FALSE(unscaled.HasScale());
        // Element 14 is the z translation: dropping the scale must not drop the position.
        EXPECT_EQ(unscaled.m[14], 3.0f);
    }
}

TEST(Transform, MatrixRoundTripAndLostMirror) {
    const Transform samples[] = {Sample(1, 1, 1), Sample(2, 0.5f, 3), Sample(0.01f, 7, 1)};
    for (const Transform& t : samples) {
        Matrix4 m;
        t.ToMatrix(m);
        Transform back;
        // Scale is read back as the lengths of the matrix axes, so the samples include very small
        // and large factors to show that the rotation survives dividing them out.
        Transform::FromMatrix(back, m);
        EXPECT_TRUE(Near3(back.position, t.position, 1e-6f));
        EXPECT_EQ(back.position.w, 1.0f) << "position w is element 15";
        EXPECT_TRUE(Near3(back.scale, t.scale, 2e-6f));
        EXPECT_TRUE(SameRotation(back.rotation, t.rotation, 2e-6f));
        Transform same;
        same.SetFromMatrix(m);
        EXPECT_EQ(same.rotation, back.rotation);
    }
    // A mirrored axis comes back with positive scale.
    Matrix4 mirror;
    // A length is never negative, so the axis (-2, 0, 0) yields scale 2 and the mirroring is lost.
    // Code that needs mirrored transforms cannot pass them through a matrix and back.
    mirror(0, 0) = -2.0f;
    Transform back;
    Transform::FromMatrix(back, mirror);
    EXPECT_TRUE(Near3(back.scale, Vector4(2, 1, 1, 0), 0.0f));

    // A zero-scale axis gives finite values.
    Matrix4 flat;
    // The y axis now has length 0, and dividing by it to get the rotation would give NaN.
    flat(1, 1) = 0.0f;
    Transform::FromMatrix(back, flat);
    EXPECT_TRUE(std::isfinite(back.rotation.x) && std::isfinite(back.rotation.y) && std::isfinite(back.rotation.z) &&
                std::isfinite(back.rotation.w));
    EXPECT_EQ(back.scale.y, 0.0f);
}

TEST(Transform, CombineUnderUniformAndNonUniformParents) {
    const Transform child(Vector4(1, 2, 0, 5), AxisAngle(0, 0, 1, kPi / 2), Vector4(3, 5, 7, 0));

    // Parent scale exactly 1: the child's scale is copied.
    Transform parent(Vector4(10, 0, 0, 0), AxisAngle(0, 1, 0, 0.3f));
    Transform out;
    Transform::Combine(out, parent, child);
    EXPECT_TRUE(Near3(out.scale, child.scale, 0.0f));
    EXPECT_EQ(out.position.w, 0.0f);

    // With a uniform scale the result is the matrix product.
    const Transform uniform(Vector4(1, 2, 3, 0), AxisAngle(1, 1, 0, 0.7f), Vector4(2, 2, 2, 0));
    Transform::Combine(out, uniform, child);
    Matrix4 pm, cm, product, combined;
    uniform.ToMatrix(pm);
    child.ToMatrix(cm);
    Matrix4::Multiply(product, pm, cm);
    out.ToMatrix(combined);
    // This equality is limited to uniform parents: a non-uniform parent over a turned child can
    // shear, which a transform cannot hold.
    EXPECT_TRUE(NearM(combined, product, 1e-5f));

    // Parent scale (2, 1, 1) and a child turned 90° about z: the child's x
    // axis lies along parent y and keeps its scale, its y axis is stretched.
    const Transform stretched(Vector4(0, 0, 0, 0), Quaternion(0, 0, 0, 1), Vector4(2, 1, 1, 0));
    Transform::Combine(out, stretched, child);
    // The child's y axis points along parent -x, where the parent stretches by 2, so its scale is
    // 5 · 2 = 10. Multiplying the scales by component would wrongly give (6, 5, 7).
    EXPECT_TRUE(Near3(out.scale, Vector4(3 * 1, 5 * 2, 7 * 1, 0), 1e-5f));
    Vector4 childX;
    out.rotation.Rotate(childX, Vector4(1, 0, 0, 0));
    EXPECT_TRUE(Near3(childX, Vector4(0, 1, 0, 0), 1e-6f));
    // The child's position (1, 2, 0) is scaled by the parent as well, giving (2, 2, 0).
    EXPECT_TRUE(Near3(out.position, Vector4(2, 2, 0, 0), 1e-6f));

    // The output may be the child or the parent.
    Transform expected;
    Transform::Combine(expected, uniform, child);
    Transform inPlace = child;
    // Output and child are the same object, so Combine has to finish reading the child before it
    // overwrites any part of it.
    Transform::Combine(inPlace, uniform, inPlace);
    EXPECT_TRUE(Transform::NearlyEquals(inPlace, expected));
}

TEST(Transform, InvertAndZeroScale) {
    // The scale is uniform, so the inverse can be written as a transform again. The w of 9 shows
    // that Invert clears scale w instead of copying it.
    const Transform t(Vector4(4, -1, 2, 0), AxisAngle(0.3f, 1, 0.2f, -1.3f), Vector4(2, 2, 2, 9));
    Transform inverse;
    Transform::Invert(inverse, t);
    EXPECT_EQ(inverse.scale.w, 0.0f);
    EXPECT_EQ(inverse.position.w, 0.0f);
    for (const Vector4& p : kPoints) {
        Vector4 there, back;
        t.TransformPoint(there, p);
        inverse.TransformPoint(back, there);
        EXPECT_TRUE(Near3(back, p, 2e-5f));
    }

    // Scales below 2^-19 give 0 instead of a division.
    const Transform flat(Vector4(1, 1, 1, 0), Quaternion(0, 0, 0, 1), Vector4(2, 1e-7f, -0.0f, 0));
    // 1 / 2 gives 0.5, while 1e-7 and -0 lie below the limit and give 0. The position becomes -1 ·
    // 0.5 on x and 0 on the collapsed axes.
    Transform::Invert(inverse, flat);
    EXPECT_TRUE(Near3(inverse.scale, Vector4(0.5f, 0, 0, 0), 0.0f));
    EXPECT_TRUE(Near3(inverse.position, Vector4(-0.5f, 0, 0, 0), 0.0f));
    Vector4 local;
    flat.InverseTransformPoint(local, Vector4(3, 5, 7, 0));
    // Points lose the position first, (3 - 1) / 2 = 1; vectors below do not, 3 / 2 = 1.5.
    // Collapsed axes give 0 both times, so their original coordinate cannot be recovered.
    EXPECT_TRUE(Near3(local, Vector4(1, 0, 0, 0), 0.0f));
    flat.InverseTransformVector(local, Vector4(3, 5, 7, 0));
    EXPECT_TRUE(Near3(local, Vector4(1.5f, 0, 0, 0), 0.0f));
}

TEST(Transform, PackIdentityAndNearlyEquals) {
    Transform t = Sample(2, 3, 4);
    t.position.w = 11.0f;
    t.scale.w = 12.0f;
    // The layout is three position floats, four rotation floats and three scale floats, so the
    // buffer must hold ten. Neither w is stored, and Unpack leaves the target's own values in
    // place.
    float packed[10];
    t.Pack(packed);
    EXPECT_EQ(packed[0], 1.0f);
    EXPECT_EQ(packed[6], t.rotation.w);
    EXPECT_EQ(packed[9], 4.0f);
    Transform u(Vector4(0, 0, 0, 21), Quaternion(), Vector4(0, 0, 0, 22));
    u.Unpack(packed);
    EXPECT_EQ(u.rotation, t.rotation);
    EXPECT_EQ(u.position.w, 21.0f);
    EXPECT_EQ(u.scale.w, 22.0f);

    Transform identity = t;
    // Returns the object itself so that calls can be chained.
    EXPECT_EQ(&identity.SetIdentity(), &identity);
    EXPECT_TRUE(identity.IsIdentity());
    EXPECT_EQ(identity.scale.w, 12.0f) << "scale w is not set";
    // IsIdentity works with a small tolerance: an error of 1e-6 in position passes, while 1e-5 in
    // scale does not.
    identity.position.x = 1e-6f;
    EXPECT_TRUE(identity.IsIdentity());
    identity.scale.y = 1.00001f;
    EXPECT_FALSE(identity.IsIdentity());

    Transform negated = t;
    negated.rotation = Quaternion(-t.rotation.x, -t.rotation.y, -t.rotation.z, -t.rotation.w);
    EXPECT_TRUE(Transform::NearlyEquals(t, negated)) << "q and -q are the same rotation";
    // The rotation is still only negated, so the small shift in position alone must make the
    // comparison fail.
    negated.position.z += 1e-3f;
    EXPECT_FALSE(Transform::NearlyEquals(t, negated));
}

}  // namespace
