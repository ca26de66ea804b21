/*
 * Checks quaternion conversion, rotation, multiplication and blending against matrices and values
 * worked out by hand. The quaternion functions under test write into an output argument passed
 * first, and the tests then compare that output, exactly where rounding is part of the contract
 * and with a tolerance elsewhere. Later tests build their inputs with FromAxisAngle, so an error
 * there shows up in the matrix, rotation and blend tests too. The tests share only the constant
 * unit axes and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "MathTestUtil.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"

namespace {

const Vector4 kAxisX(1, 0, 0, 0);
const Vector4 kAxisY(0, 1, 0, 0);
const Vector4 kAxisZ(0, 0, 1, 0);

// Sets the diagonal only. The cases below count on a default Matrix4 being the identity, so the
// other elements are already 0 and the last one 1.
Matrix4 Diagonal(float a, float b, float c) {
    Matrix4 m;
    m(0, 0) = a;
    m(1, 1) = b;
    m(2, 2) = c;
    return m;
}

// Half turns are the hard inputs: their trace is -1, so w is 0 and a formula that divides by w
// breaks down. For Diagonal(1, -1, -1) the x candidate is 1 + 1 + 1 + 1 = 4, whose root is exact,
// which is why the loop can compare without a tolerance.
TEST(Quaternion, FromMatrixTakesTheBranchOfTheLargestCandidate) {
    struct Case {
        const char* name;
        Matrix4 matrix;
        Quaternion expected;
    } cases[] = {
        {"identity (w branch)", Diagonal(1, 1, 1), Quaternion(0, 0, 0, 1)},
        {"half turn about x (x branch)", Diagonal(1, -1, -1), Quaternion(1, 0, 0, 0)},
        {"half turn about y (y branch)", Diagonal(-1, 1, -1), Quaternion(0, 1, 0, 0)},
        {"half turn about z (z branch)", Diagonal(-1, -1, 1), Quaternion(0, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q;
        Quaternion::FromMatrix(q, c.matrix);
        EXPECT_EQ(q, c.expected) << c.name;
    }
}

TEST(Quaternion, FromAxisAngleUsesHalfAngleInDouble) {
    struct Case {
        Vector4 axis;
        float angle;
        Quaternion expected;
    } cases[] = {
        {kAxisZ, kPi / 2, Quaternion(0, 0, 0.70710678f, 0.70710678f)},
        {kAxisX, kPi, Quaternion(1, 0, 0, 0)},
        {kAxisY, -kPi / 3, Quaternion(0, -0.5f, 0, 0.8660254f)},
        {Vector4(0.6f, 0.8f, 0, 0), 1.0f, Quaternion(0.6f * 0.47942554f, 0.8f * 0.47942554f, 0, 0.87758256f)},
    };
    for (const Case& c : cases) {
        Quaternion q;
        Quaternion::FromAxisAngle(q, c.axis, c.angle);
        EXPECT_TRUE(NearQ(q, c.expected, 1e-7f)) << "angle " << c.angle;
        // The product with the axis is taken in double and rounded once.
        double s = std::sin(static_cast<double>(c.angle * 0.5f));
        // Exact comparison on purpose: the angle is halved in float, then sine and product stay in
        // double until one final rounding. Rounding the sine to float first could change the last
        // bit of x for the axis (0.6, 0.8, 0).
        EXPECT_EQ(q.x, static_cast<float>(c.axis.x * s));
        EXPECT_EQ(q.w, static_cast<float>(std::cos(static_cast<double>(c.angle * 0.5f))));
    }
    // The axis is not normalised.
    Quaternion q;
    // At angle pi the sine of the half angle is 1, so x is 2 · 1 = 2. A caller that wants a unit
    // quaternion must pass a unit axis.
    Quaternion::FromAxisAngle(q, Vector4(2, 0, 0, 0), kPi);
    EXPECT_FLOAT_EQ(q.x, 2.0f);
}

TEST(Quaternion, MatrixRoundTripAndAxisRotationsAgree) {
    struct Case {
        Vector4 axis;
        // The signature shared by the three single-axis matrix builders, which lets one loop check
        // them all against the quaternion path.
        void (*single)(Matrix4&, float);
    } axes[] = {{kAxisX, Matrix4::SetRotationX}, {kAxisY, Matrix4::SetRotationY}, {kAxisZ, Matrix4::SetRotationZ}};
    // The angles near ±pi make w small, so the way back through FromMatrix also leaves the w
    // branch.
    const float angles[] = {0.0f, 0.3f, -1.2f, 2.0f, 3.0f, -3.1f};
    for (const Case& c : axes) {
        for (float angle : angles) {
            Quaternion q;
            Quaternion::FromAxisAngle(q, c.axis, angle);
            Matrix4 fromQuaternion;
            q.ToMatrix(fromQuaternion);
            Matrix4 direct;
            c.single(direct, angle);
            EXPECT_TRUE(NearM(fromQuaternion, direct, 2e-6f)) << "angle " << angle;

            Quaternion back;
            Quaternion::FromMatrix(back, fromQuaternion);
            // q and -q produce the same matrix, so FromMatrix cannot recover the sign. For -3.1
            // about x, q is about (-0.9998, 0, 0, 0.021), and its negation is an equally valid
            // answer.
            EXPECT_TRUE(SameRotation(back, q, 2e-6f)) << "angle " << angle;
        }
    }
}

TEST(Quaternion, RotateAgreesWithTheMatrixAndComposesRightToLeft) {
    Quaternion qa, qb, product;
    Quaternion::FromAxisAngle(qa, kAxisX, 0.7f);
    Quaternion::FromAxisAngle(qb, Vector4(0, 0.6f, 0.8f, 0), -1.9f);
    Quaternion::Multiply(product, qa, qb);

    // The second point carries w = 7 to show that Rotate writes 0 into w instead of passing the
    // input through.
    const Vector4 points[] = {Vector4(1, 0, 0, 0), Vector4(0.5f, -2, 3, 7), Vector4(-4, 1, 0.25f, 0)};
    for (const Vector4& p : points) {
        for (const Quaternion* q : {&qa, &qb, &product}) {
            Matrix4 m;
            q->ToMatrix(m);
            Vector4 rotated;
            q->Rotate(rotated, p);
            EXPECT_TRUE(Near3(rotated, MulPoint(m, p), 1e-5f));
            EXPECT_EQ(rotated.w, 0.0f);
        }
        // (a·b) rotates by b first, then by a.
        Vector4 first, second, combined;
        qb.Rotate(first, p);
        qa.Rotate(second, first);
        product.Rotate(combined, p);
        EXPECT_TRUE(Near3(combined, second, 1e-5f));
    }
    // A quarter turn about z takes x to y (right-handed, active).
    Quaternion quarter;
    Quaternion::FromAxisAngle(quarter, kAxisZ, kPi / 2);
    Vector4 v;
    quarter.Rotate(v, kAxisX);
    EXPECT_TRUE(Near3(v, kAxisY, 1e-6f));
}

TEST(Quaternion, NlerpEdgeCases) {
    Quaternion a;
    Quaternion::FromAxisAngle(a, kAxisZ, 0.5f);
    Quaternion b;
    Quaternion::FromAxisAngle(b, kAxisX, 1.0f);
    Quaternion minusA(-a.x, -a.y, -a.z, -a.w);
    Quaternion minusB(-b.x, -b.y, -b.z, -b.w);
    // kPi / 2 is a quarter turn; the blend from the identity at t = 0.5 must reach kPi / 4, the
    // value built next.
    Quaternion halfTurnZ;
    Quaternion::FromAxisAngle(halfTurnZ, kAxisZ, kPi / 2);
    Quaternion eighthTurnZ;
    Quaternion::FromAxisAngle(eighthTurnZ, kAxisZ, kPi / 4);
    // Every product is -0, so a·b = -0 and the blend starts from -a.
    const Quaternion unitX(1, 0, 0, 0);
    const Quaternion negativeZeroDot(-0.0f, -0.6f, -0.8f, -0.0f);

    // With a negative dot product, a is negated before blending, which keeps the blend on the
    // shorter arc. For b = -a both ends then equal -a, so the sum never cancels to zero on the
    // way. The zero case needs a guard, since normalising a zero sum would divide by zero.
    struct Case {
        const char* name;
        Quaternion a;
        Quaternion b;
        float t;
        Quaternion expected;
    } cases[] = {
        {"t = 0 with a·b >= 0 gives a", a, b, 0.0f, a},
        {"t = 1 gives b", a, b, 1.0f, b},
        {"t = 0 with a·b < 0 gives -a", a, minusB, 0.0f, minusA},
        {"b = -a at t = 0.3 gives -a", a, minusA, 0.3f, minusA},
        {"b = -a at t = 1 gives -a", a, minusA, 1.0f, minusA},
        {"zero quaternions stay zero", Quaternion(0, 0, 0, 0), Quaternion(0, 0, 0, 0), 0.5f, Quaternion(0, 0, 0, 0)},
        {"halfway between identity and a quarter turn", Quaternion(0, 0, 0, 1), halfTurnZ, 0.5f, eighthTurnZ},
        {"a·b = -0 counts as negative", unitX, negativeZeroDot, 0.0f, Quaternion(-1, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        Quaternion q;
        // The -0 case depends on reading the sign bit: -0.0f < 0 is false, so an ordinary
        // comparison would return (1, 0, 0, 0) instead of its negation.
        Quaternion::Nlerp(q, c.a, c.b, c.t);
        EXPECT_TRUE(NearQ(q, c.expected, 1e-6f)) << c.name;
    }
}

TEST(Quaternion, SlerpEdgeCases) {
    Quaternion identity(0, 0, 0, 1);
    Quaternion quarterZ;
    Quaternion::FromAxisAngle(quarterZ, kAxisZ, kPi / 2);
    Quaternion eighthZ;
    Quaternion::FromAxisAngle(eighthZ, kAxisZ, kPi / 4);
    Quaternion minusQuarterZ(-quarterZ.x, -quarterZ.y, -quarterZ.z, -quarterZ.w);
    Quaternion longArc;
    // The dot product of the identity and minusQuarterZ is -0.7071, an angle of 3·pi/4 in
    // quaternion space. Half of that is 67.5°, so the expected value is z = -0.924, w = 0.383,
    // which FromAxisAngle gives for the turn -3·pi/4.
    Quaternion::FromAxisAngle(longArc, kAxisZ, -3 * kPi / 4);
    // Unnormalised b with a·b = b.w tells the two branches apart: the linear
    // one follows b's vector part, the spherical one only the angle acos(d).
    Quaternion justAbove(0, 0, 0.2f, 0.99951f);
    // The plain midpoint of the identity and justAbove: z = 0.2 / 2 and w = (1 + 0.99951) / 2.
    // After normalising, z is about 0.0995.
    Quaternion linear(0, 0, 0.1f, 0.999755f);
    linear.Normalize();
    Quaternion justBelow(0, 0, 0.2f, 0.9994f);
    // acos(0.9994) is about 0.0346, so half of it gives z near 0.0173. That is far from the linear
    // branch's 0.0995, so taking the wrong branch cannot hide within the tolerance.
    float theta = std::acos(0.9994f) * 0.5f;
    Quaternion spherical(0, 0, std::sin(theta), std::cos(theta));

    struct Case {
        const char* name;
        Quaternion a;
        Quaternion b;
        float t;
        Quaternion expected;
    } cases[] = {
        {"halfway along a quarter turn", identity, quarterZ, 0.5f, eighthZ},
        {"t = 0 gives a", identity, quarterZ, 0.0f, identity},
        {"t = 1 gives b", identity, quarterZ, 1.0f, quarterZ},
        {"d just above 0.9995 blends linearly", identity, justAbove, 0.5f, linear},
        {"d just below 0.9995 blends spherically", identity, justBelow, 0.5f, spherical},
        // Opposite quaternions: c = b + a = 0 and only a·cos θ remains.
        {"d = -1 returns a·cos θ", identity, Quaternion(0, 0, 0, -1), 0.25f,
         Quaternion(0, 0, 0, std::cos(kPi * 0.25f))},
        // No sign flip: from identity to -q the blend takes the longer arc.
        {"negative d takes the longer arc", identity, minusQuarterZ, 0.5f, Quaternion(0, 0, longArc.z, longArc.w)},
    };
    for (const Case& c : cases) {
        Quaternion q;
        Quaternion::Slerp(q, c.a, c.b, c.t);
        EXPECT_TRUE(NearQ(q, c.expected, 2e-6f)) << c.name;
    }
}

}  // namespace
