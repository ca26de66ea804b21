// The lenses: eased values and angles, follow springs (and what they refuse),
// the view each lens kind computes, snapping, and the starting values.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "game/zavuzi/BasicCameraView.h"
#include "game/zavuzi/EasedValue.h"
#include "game/zavuzi/FollowSpring.h"
#include "game/zavuzi/OrbitCameraView.h"
#include "game/zavuzi/RigCameraView.h"

namespace {

// One frame at 60 frames per second.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kTolerance = 1e-5f;

// Compares the exact bit pattern, which also tells 0.0 from -0.0, something a float comparison
// does not do.
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Axis 0 is x, 1 is y and 2 is z; the angle is in radians.
Quaternion About(int axis, float angle) { return LensAxisRotation(axis, angle); }

// The w component is not compared, so a test that cares about w has to check it itself.
void ExpectNear(const Vector4& got, const Vector4& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y, want.y, kTolerance) << what;
    EXPECT_NEAR(got.z, want.z, kTolerance) << what;
}

// Equal as rotations: q and -q turn alike.
void ExpectSameRotation(const Quaternion& got, const Quaternion& want, const char* what) {
    // A negative dot product means that the two quaternions lie on opposite sides, so got is
    // negated before the components are compared. For q and -q the dot product is -1, and the flip
    // makes them equal.
    float sign = got.x * want.x + got.y * want.y + got.z * want.z + got.w * want.w < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(got.x * sign, want.x, kTolerance) << what;
    EXPECT_NEAR(got.y * sign, want.y, kTolerance) << what;
    EXPECT_NEAR(got.z * sign, want.z, kTolerance) << what;
    EXPECT_NEAR(got.w * sign, want.w, kTolerance) << what;
}

// Without arguments the offset is zero and the extra rotation is the identity. The lens is not
// updated here, so the caller runs Update first where a setting needs it.
CameraViewState ViewOf(CameraView& lens, const Vector4& offset = Vector4(), const Quaternion& extra = Quaternion()) {
    CameraViewState view;
    lens.ComputeView(view, offset, extra);
    return view;
}

}  // namespace

// The expected values follow 0.5 - 0.5 * cos(pi * t). A quarter of the way in time gives about
// 0.146 and half the time gives 0.5. The updates add up to 0.9 s before the last one completes the
// second, where the value must equal the end exactly.
TEST(EasedValueTest, EasesOnTheSineCurveAndLandsExactly) {
    EasedValue value;
    value.Set(1.0f, 1.0f);
    EXPECT_EQ(value.Get(), 0.0f) << "nothing moves before the first update";
    value.Update(0.25f);
    EXPECT_NEAR(value.Get(), 0.5f - 0.5f * std::sqrt(0.5f), kTolerance) << "slow start";
    value.Update(0.25f);
    EXPECT_EQ(value.Get(), 0.5f) << "half way at half time";
    value.Update(0.4f);
    EXPECT_LT(value.Get(), 1.0f);
    value.Update(0.1f);
    EXPECT_EQ(value.Get(), 1.0f) << "the end itself once the time is up";

    // A pair eases both values on the one curve; Move is relative to current.
    EasedPair truck;
    // Half of the 2 s gives half of each value, 1 and -2. Move by (1, 1) in zero seconds then
    // gives 2 and -1. Had it started from the old end, the result would be 3 and -3.
    truck.Set(2.0f, -4.0f, 2.0f);
    truck.Update(1.0f);
    EXPECT_EQ(truck.current[0], 1.0f);
    EXPECT_EQ(truck.current[1], -2.0f);
    truck.Move(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(truck.current[0], 2.0f) << "Move eases from the current value, not from the old end";
    EXPECT_EQ(truck.current[1], -1.0f);
}

TEST(EasedValueTest, ZeroSecondsJumpsForValuesButWaitsForTheNextUpdateForAngles) {
    EasedValue value;
    // This easing is a quarter done when the jump to 3 interrupts it. The later update would pull
    // the value back towards 0.5 if the old easing were still running.
    value.Set(0.5f, 4.0f);
    value.Update(1.0f);
    value.Set(3.0f, 0.0f);
    EXPECT_EQ(value.Get(), 3.0f);
    value.Update(1.0f);
    EXPECT_EQ(value.Get(), 3.0f) << "an easing cut short does not come back";

    EasedPair pair;
    pair.Set(1.0f, 2.0f, 0.0f);
    EXPECT_EQ(pair.current[0], 1.0f);
    EXPECT_EQ(pair.current[1], 2.0f);

    EasedAngle angle;
    angle.Set(1.0f, 0.0f);
    EXPECT_EQ(angle.Get(), 0.0f) << "an angle has no immediate jump";
    // Even an update of zero length is enough to land a zero-second angle. The lens tests below
    // therefore call Update(0.0f) after setting pan, tilt, roll or orbit angles.
    angle.Update(0.0f);
    EXPECT_EQ(angle.Get(), 1.0f);
}

TEST(EasedValueTest, WrapMakesOneCorrection) {
    struct Case {
        float in;
        float out;
    } const cases[] = {
        {0.5f, 0.5f},
        {kLensPi, kLensPi},
        {-kLensPi, -kLensPi},
        {4.0f, 4.0f - kLensTwoPi},
        {-4.0f, -4.0f + kLensTwoPi},
        {10.0f, 10.0f - kLensTwoPi},  // still above pi: one correction only
    };
    for (const Case& c : cases) EXPECT_EQ(WrapAngle(c.in), c.out) << c.in;
}

// From 3 to -3 the short way is about 0.28 radians across pi, while the long way is 6 radians
// through 0. The magnitude stays above 1.9 only on the short way; the tightest case is 2.5 to -2,
// which ends at 2.
TEST(EasedValueTest, AnglesEaseTheShortWayAcrossTheSeam) {
    struct Case {
        float from;
        float to;
    } const cases[] = {{3.0f, -3.0f}, {-3.0f, 3.0f}, {2.5f, -2.0f}};
    for (const Case& c : cases) {
        EasedAngle angle;
        // The start is set in zero seconds and then needs an update to take effect, or the second
        // Set would ease from 0.
        angle.Set(c.from, 0.0f);
        angle.Update(kStep);
        angle.Set(c.to, 1.0f);
        // Sixty steps of 1/60 s cover the whole second, so the angle has to be at its end after
        // the loop, up to rounding.
        for (int i = 0; i < 60; ++i) {
            angle.Update(kStep);
            float now = angle.Get();
            EXPECT_LE(std::fabs(now), kLensPi) << "the getter wraps";
            EXPECT_GT(std::fabs(now), 1.9f) << c.from << " to " << c.to << " passed through 0 at step " << i;
        }
        EXPECT_NEAR(angle.Get(), c.to, kTolerance);
    }
    // Turning adds to the wrapped current angle and wraps the sum.
    EasedAngle angle;
    angle.Set(3.0f, 0.0f);
    angle.Update(0.0f);
    // 3 + 0.5 is 3.5, which is above pi and wraps to about -2.78.
    angle.Turn(0.5f, 0.0f);
    angle.Update(0.0f);
    EXPECT_NEAR(angle.Get(), 3.5f - kLensTwoPi, kTolerance);
}

// One 1/60 s update of a soft spring is two substeps of 1/60 s each.
TEST(FollowSpringTest, AFrameIsTwoSubstepsAndNothingAtDtZero) {
    FollowSpring spring;
    spring.target = 2.0f;
    // The target is 2 units away, so the spring is pulled, but no time passes and neither position
    // nor velocity may change.
    spring.Update(0.0f);
    EXPECT_EQ(spring.position, 0.0f);
    EXPECT_EQ(spring.velocity, 0.0f);

    // The same integration written out by hand for the default spring, mass 1 and coefficient 5.
    // The results are compared exactly, so the order of the operations matters here as much as the
    // formula.
    float position = 0.0f;
    float velocity = 0.0f;
    for (int i = 0; i < 2; ++i) {
        const float k = 5.0f;
        // Critical damping for mass 1. It is taken from the velocity at the start of the substep
        // and serves both accelerations. The position moves with the first, then the velocity with
        // the mean of the two. In the first substep the damping is 0 and a1 is 10.
        const float damping = -2.0f * std::sqrt(k) * velocity;
        const float a1 = (k * (2.0f - position) + damping) / 1.0f;
        position += velocity * kStep + 0.5f * kStep * kStep * a1;
        const float a2 = (k * (2.0f - position) + damping) / 1.0f;
        velocity += (a1 + a2) * 0.5f * kStep;
    }
    spring.Update(kStep);
    EXPECT_EQ(spring.position, position);
    EXPECT_EQ(spring.velocity, velocity);
}

// Masses and coefficients come from tuning and from camera beats in level
// data; a bad one keeps the spring as it was.
TEST(FollowSpringTest, RefusesMassesNotAboveZeroNegativeCoefficientsAndValuesThatAreNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float mass;
        float coefficient;
        float wantMass;
        float wantCoefficient;
    } const cases[] = {
        {2.0f, 3.0f, 2.0f, 3.0f},  {0.5f, 0.0f, 0.5f, 0.0f},  // a coefficient of 0 is allowed
        {0.0f, 3.0f, 1.0f, 3.0f},  {-1.0f, 3.0f, 1.0f, 3.0f}, {nan, 3.0f, 1.0f, 3.0f}, {inf, 3.0f, 1.0f, 3.0f},
        {2.0f, -1.0f, 2.0f, 5.0f}, {2.0f, nan, 2.0f, 5.0f},   {2.0f, inf, 2.0f, 5.0f},
    };
    // Mass and coefficient are judged separately: a refused one keeps its default, 1 or 5, while
    // the other is still taken. Mass 0 with coefficient 3 leaves mass 1 and coefficient 3.
    for (const Case& c : cases) {
        FollowSpring spring;
        spring.SetParameters(c.mass, c.coefficient);
        EXPECT_EQ(spring.mass, c.wantMass) << "mass " << c.mass << ", coefficient " << c.coefficient;
        EXPECT_EQ(spring.coefficient, c.wantCoefficient) << "mass " << c.mass << ", coefficient " << c.coefficient;
    }
    // Through a lens: a zero mass leaves the spring stepping as before.
    RigCameraView lens;
    lens.SetSpringY(0.0f, 2.0f);
    EXPECT_EQ(lens.GetSpringYMass(), 1.0f);
    EXPECT_EQ(lens.GetSpringYCoeff(), 2.0f);
}

TEST(FollowSpringTest, AnUpdateEndsAfterItsSubstepCap) {
    // Stiff enough for 1/60 s to need more than the cap.
    FollowSpring stiff;
    // The longest substep for this spring is 1 / (2 * sqrt(1e7)), about 0.00016 s, so a frame of
    // 1/60 s would need about 105 of them.
    stiff.SetParameters(1.0f, 1e7f);
    stiff.target = 1.0f;
    // Copied before any update, so that both springs start from the same state and differ only in
    // the time they are given.
    FollowSpring reference = stiff;
    const float step = 1.0f / (2.0f * std::sqrt(1e7f / 1.0f));
    // If the cap were raised above what this spring needs, the test would no longer reach it; this
    // stops it with a failure instead.
    ASSERT_GT(kStep / step, static_cast<float>(kFollowSpringMaxSubsteps));
    stiff.Update(kStep);
    // Just short of the cap's length: the extra substep makes it the cap.
    reference.Update(step * (kFollowSpringMaxSubsteps - 1.5f));
    EXPECT_EQ(stiff.position, reference.position);
    EXPECT_EQ(stiff.velocity, reference.velocity);

    // An endless frame ends too, and the spring is still a number.
    FollowSpring soft;
    soft.target = 1.0f;
    // Without the cap an infinite time could not be used up by finite substeps.
    soft.Update(std::numeric_limits<float>::infinity());
    EXPECT_TRUE(std::isfinite(soft.position));
    EXPECT_GT(soft.position, 0.0f);
}

TEST(CameraLensTest, StartingValues) {
    BasicCameraView basic;
    CameraViewState view = ViewOf(basic);
    EXPECT_EQ(Bits(view.fov), Bits(0.55850536f));
    EXPECT_EQ(view.distance, 1.0f);
    EXPECT_EQ(view.position.z, -10.0f);
    EXPECT_EQ(view.rotation, Quaternion());
    EXPECT_EQ(Bits(view.aspect), Bits(1.7777778f));
    EXPECT_EQ(view.zNear, 1.0f);
    EXPECT_EQ(view.zFar, 10000.0f);
    // The tangent is taken of the field of view itself, not of half of it, and scaled by the
    // aspect ratio of 16:9. For 0.5585 that gives about 0.838 radians.
    EXPECT_EQ(view.horizontalAngle, std::atan(std::tan(0.55850536f) * (16.0f / 9.0f)));
    // The corners span 17 by 9.5625 units, which is 16:9 again, and lie evenly about the centre.
    EXPECT_EQ(view.cornerA.x, -8.5f);
    EXPECT_EQ(view.cornerA.y, 4.78125f);
    EXPECT_EQ(view.cornerB.x, 8.5f);
    EXPECT_EQ(view.cornerB.y, -4.78125f);
    EXPECT_FALSE(view.orthographic || view.flipX || view.flipY || view.flipZ);

    RigCameraView rig;
    EXPECT_EQ(Bits(rig.GetZoom()), 0x3F291D96u);
    EXPECT_TRUE(rig.IsTruckInViewSpace());
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_EQ(rig.GetSpring(axis).coefficient, 5.0f);
        EXPECT_EQ(rig.GetSpring(axis).mass, 1.0f);
    }
    OrbitCameraView orbit;
    EXPECT_EQ(Bits(orbit.GetZoom()), 0x3F291D96u);
    EXPECT_EQ(orbit.GetFollowSpringMass(), 1.0f);
    EXPECT_EQ(orbit.GetFollowSpringCoeff(), 5.0f);
    // What a lens without a zoom or springs answers.
    EXPECT_EQ(Bits(rig.GetFollowSpringMass()), 0u);
    EXPECT_EQ(Bits(orbit.GetSpringXMass()), 0u);
    // The qualified call bypasses the virtual dispatch and asks the base class for its own answer,
    // whatever the basic lens returns.
    EXPECT_EQ(Bits(static_cast<CameraView&>(basic).CameraView::GetZoom()), Bits(0.9599311f));
}

// The pivot starts 10 units behind the target, at (0, 0, -10). A quarter turn about -y takes it to
// (10, 0, 0). A truck of 1 in view space is turned along with it and ends up on z, while a world
// truck is added to x afterwards and gives 11.
TEST(CameraLensTest, RigOrbitAnglesDollyAndTruck) {
    const float halfTurn = kLensHalfPi;
    struct Case {
        const char* what;
        float theta;
        float phi;
        float truckX;
        bool inViewSpace;
        Vector4 position;
    } const cases[] = {
        {"no orbit", 0.0f, 0.0f, 0.0f, false, Vector4(0, 0, -10, 0)},
        {"theta turns the pivot about -y", halfTurn, 0.0f, 0.0f, false, Vector4(10, 0, 0, 0)},
        {"phi turns it about x", 0.0f, 0.5f, 0.0f, false, Vector4(0, 10 * std::sin(0.5f), -10 * std::cos(0.5f), 0)},
        {"a world truck ignores the orbit", halfTurn, 0.0f, 1.0f, false, Vector4(11, 0, 0, 0)},
        {"a view truck turns with it", halfTurn, 0.0f, 1.0f, true, Vector4(10, 0, 1, 0)},
    };
    for (const Case& c : cases) {
        RigCameraView lens;
        lens.SetTruckInViewSpace(c.inViewSpace);
        // Snap puts the springs on the target at once, so the expected positions are simply
        // shifted by (100, 1, 0) with no follow motion mixed in.
        lens.Snap(Vector4(100.0f, 1.0f, 0.0f, 0.0f), 0.0f);
        lens.SetDolly(10.0f, 0.0f);
        lens.SetOrbitTheta(c.theta, 0.0f);
        lens.SetOrbitPhi(c.phi, 0.0f);
        lens.SetTruck(c.truckX, 0.0f, 0.0f);
        // The angles take effect only at an update. Zero seconds leaves the springs where the snap
        // put them.
        lens.Update(0.0f);
        CameraViewState view = ViewOf(lens);
        ExpectNear(view.position, Vector4(c.position.x + 100.0f, c.position.y + 1.0f, c.position.z, 0), c.what);
        Quaternion pivot;
        // Theta is the outer turn and phi the inner one, so swapping the two factors would change
        // the result whenever both angles are set.
        Quaternion::Multiply(pivot, About(1, -c.theta), About(0, c.phi));
        ExpectSameRotation(view.rotation, pivot, c.what);
        EXPECT_EQ(view.distance, 10.0f) << c.what;
    }
    // The lens rotation turns the pivot before the orbit.
    RigCameraView lens;
    lens.SetRotation(About(2, 1.0f));
    lens.SetDolly(10.0f, 0.0f);
    ExpectSameRotation(ViewOf(lens).rotation, About(2, 1.0f), "rotation");
}

TEST(CameraLensTest, PanTiltAndRollTurnTheViewOnlyBeyondTheirThreshold) {
    struct Case {
        int axis;  // y pan, x tilt, z roll
        float angle;
        bool turns;
    } const cases[] = {
        {1, 0.01f, false}, {1, -0.01f, false}, {1, 0.011f, true}, {0, 0.01f, false},
        {0, 0.5f, true},   {2, -0.01f, false}, {2, -0.2f, true},
    };
    for (const Case& c : cases) {
        RigCameraView rig;
        OrbitCameraView orbit;
        // Both lenses go through the base class, so the same settings and expectations hold for
        // the rig and the orbit lens.
        for (CameraView* lens : {static_cast<CameraView*>(&rig), static_cast<CameraView*>(&orbit)}) {
            if (c.axis == 1) lens->SetPan(c.angle, 0.0f);
            if (c.axis == 0) lens->SetTilt(c.angle, 0.0f);
            if (c.axis == 2) lens->SetRoll(c.angle, 0.0f);
            lens->Update(0.0f);
            ExpectSameRotation(ViewOf(*lens).rotation, c.turns ? About(c.axis, c.angle) : Quaternion(),
                               lens == &rig ? "rig" : "orbit");
        }
    }
    // In order: pan, then tilt, then roll.
    RigCameraView lens;
    lens.SetPan(0.3f, 0.0f);
    lens.SetTilt(0.2f, 0.0f);
    lens.SetRoll(0.1f, 0.0f);
    lens.Update(0.0f);
    Quaternion want;
    Quaternion::Multiply(want, About(1, 0.3f), About(0, 0.2f));
    // The product grows on the right, and want serves as both input and output of the
    // multiplication.
    Quaternion::Multiply(want, want, About(2, 0.1f));
    ExpectSameRotation(ViewOf(lens).rotation, want, "pan, tilt, roll");
    // Orbit angles of any size turn the rig.
    lens.SetOrbitTheta(0.005f, 0.0f);
    lens.Update(0.0f);
    EXPECT_NE(ViewOf(lens).rotation, want);
}

TEST(CameraLensTest, TheExtraRotationCountsOnlyAwayFromTheIdentityAndTheOffsetIsAddedLast) {
    // A turn of 120 degrees about z in unit length: w is cos(60 degrees) = 0.5 and z is sin(60
    // degrees).
    const Quaternion half(0.0f, 0.0f, std::sqrt(0.75f), 0.5f);
    struct Case {
        Quaternion extra;
        bool turns;
    } const cases[] = {
        {Quaternion(), false},  {Quaternion(0.0f, 0.0f, 0.0f, -1.0f), false}, {About(2, 0.08f), false},  // w 0.9992
        {About(2, 0.1f), true},                                                                          // w 0.99875
        {half, true},
    };
    // The extra rotation is judged by how close w is to 1 in magnitude, so a w of -1 counts as the
    // identity too. The cases bracket the limit between 0.99875, which turns, and 0.9992, which
    // does not.
    for (const Case& c : cases) {
        BasicCameraView basic;
        RigCameraView rig;
        // The tilt gives the rig a rotation of its own about x. The extra one is about z, so a
        // product in the wrong order would show.
        rig.SetTilt(0.5f, 0.0f);
        rig.Update(0.0f);
        for (CameraView* lens : {static_cast<CameraView*>(&basic), static_cast<CameraView*>(&rig)}) {
            Quaternion plain = ViewOf(*lens).rotation;
            Quaternion want = plain;
            if (c.turns) Quaternion::Multiply(want, plain, c.extra);
            // The offset is expected unrotated, although the rig is tilted and the extra rotation
            // may apply: it is added along the world axes.
            CameraViewState view = ViewOf(*lens, Vector4(0.5f, -1.0f, 2.0f, 9.0f), c.extra);
            ExpectSameRotation(view.rotation, want, lens == &basic ? "basic" : "rig");
            ExpectNear(view.position,
                       Vector4(ViewOf(*lens).position.x + 0.5f, ViewOf(*lens).position.y - 1.0f,
                               ViewOf(*lens).position.z + 2.0f, 0.0f),
                       "offset");
        }
    }
}

TEST(CameraLensTest, OrbitLensTurnsItsTruckButNotItsViewAndIgnoresItsOrbitAngles) {
    OrbitCameraView lens;
    lens.Snap(Vector4(1.0f, 2.0f, 3.0f, 0.0f), 0.0f);
    lens.SetRotation(About(1, kLensHalfPi));
    lens.SetDolly(10.0f, 0.0f);
    lens.SetTruck(1.0f, 0.0f, 0.0f);
    lens.SetOrbitTheta(1.0f, 0.0f);
    // Theta asks for an immediate change and phi for one over a second. Half a second later phi
    // would be about 0.35 if the orbit lens eased it, so both ways of setting an angle are
    // covered.
    lens.SetOrbitPhi(0.7f, 1.0f);
    lens.Update(0.5f);
    CameraViewState view = ViewOf(lens);
    // (1, 0, -10) turned a quarter about y is (-10, 0, -1).
    ExpectNear(view.position, Vector4(1.0f - 10.0f, 2.0f, 3.0f - 1.0f, 0.0f), "orbit position");
    ExpectSameRotation(view.rotation, Quaternion(), "orbit orientation");
    EXPECT_EQ(lens.GetOrbitTheta(), 0.0f) << "not advanced";
    EXPECT_EQ(lens.GetOrbitPhi(), 0.0f) << "not advanced";
}

TEST(CameraLensTest, SnapPerLens) {
    const Vector4 p(4.0f, 5.0f, 6.0f, 0.0f);
    RigCameraView rig;
    // The target and the update give the springs a velocity, so that the snap has something to
    // clear.
    rig.SetTarget(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    rig.Update(0.25f);
    rig.Snap(p, 0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const FollowSpring& spring = rig.GetSpring(axis);
        EXPECT_EQ(spring.target, (&p.x)[axis]);
        EXPECT_EQ(spring.position, (&p.x)[axis]);
        EXPECT_EQ(spring.velocity, 0.0f) << "axis " << axis;
    }
    // The one-axis forms touch their axis only.
    rig.SetTarget(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    rig.Update(0.25f);
    // SnapX must leave this moving axis as it is, its velocity and its target of 1 alike.
    const float yVelocity = rig.GetSpring(1).velocity;
    rig.SnapX(7.0f);
    EXPECT_EQ(rig.GetSpring(0).velocity, 0.0f);
    EXPECT_EQ(rig.GetSpring(0).position, 7.0f);
    EXPECT_EQ(rig.GetSpring(1).velocity, yVelocity);
    EXPECT_EQ(rig.GetSpring(1).target, 1.0f);

    OrbitCameraView orbit;
    orbit.SetTarget(Vector4(1.0f, 1.0f, 1.0f, 0.0f), 0.0f);
    orbit.Update(0.25f);
    const float kept = orbit.GetSpring(0).velocity;
    // With a velocity of 0, keeping it and clearing it would look the same.
    ASSERT_NE(kept, 0.0f);
    orbit.Snap(p, 0.0f);
    ExpectNear(orbit.GetPosition(), p, "orbit snap");
    EXPECT_EQ(orbit.GetSpring(0).velocity, kept) << "the orbit lens keeps its velocity";
    // Its one-axis forms go through the whole spring.
    orbit.SnapY(-1.0f);
    // SnapY changes y to -1, while x and z have to come through the whole-spring snap as the 4 and
    // 6 of the earlier one.
    ExpectNear(orbit.GetPosition(), Vector4(4.0f, -1.0f, 6.0f, 0.0f), "orbit SnapY");

    BasicCameraView basic;
    // The basic lens follows no target: after a target, a snap and a rotation its view is still
    // the starting one, at z -10 with no turn.
    basic.SetTarget(p, 0.0f);
    basic.Snap(p, 0.0f);
    basic.SetRotation(About(0, 1.0f));
    CameraViewState view = ViewOf(basic);
    EXPECT_EQ(view.position.z, -10.0f);
    EXPECT_EQ(view.position.x, 0.0f);
    EXPECT_EQ(view.rotation, Quaternion());
    // The 5 seconds are ignored, and no update is needed before the new field of view shows.
    basic.SetZoom(0.3f, 5.0f);
    EXPECT_EQ(ViewOf(basic).fov, 0.3f) << "the basic lens zooms at once";
    // The basic lens is moved by its velocity: 2 units per second for half a second from x 0 gives
    // 1.
    basic.SetVelocity(Vector4(2.0f, 0.0f, 0.0f, 0.0f));
    basic.Update(0.5f);
    EXPECT_EQ(ViewOf(basic).position.x, 1.0f);
}
