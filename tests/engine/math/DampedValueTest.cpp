/*
 * Steps a value through time and checks how it approaches a target, how it drifts around one at
 * rest, and how limits cut both. Each test starts from a helper that configures the object and
 * places it with Set, which makes value and target equal. Update is then called with fixed time
 * steps, so each expected number follows from speed times step.
 */
#include <gtest/gtest.h>

#include "engine/math/DampedValue.h"

namespace {

DampedValue Settled(float at, float range, float driftSpeed) {
    // The value is placed before a test sets any limits, so the starting point is not clamped by
    // them.
    DampedValue d;
    d.SetRate(1.0f);
    d.SetRange(range);
    d.SetDriftSpeed(driftSpeed);
    d.Set(at);
    return d;
}

TEST(DampedValue, ApproachesTheTargetWithoutOvershoot) {
    DampedValue d = Settled(0.0f, 0.0f, 3.0f);
    d.SetRate(2.0f);
    d.SetTarget(-1.0f);
    EXPECT_EQ(d.moving, 1);
    EXPECT_EQ(d.driftSpeed, -3.0f) << "the drift turns toward the target";
    // Rate 2 times a step of 0.2 moves the value by 0.4. The third step would reach -1.2, so it
    // stops at the target and moving drops to 0.
    const float expected[] = {-0.4f, -0.8f, -1.0f};
    for (float value : expected) {
        d.Update(0.2f);
        EXPECT_FLOAT_EQ(d.value, value);
    }
    EXPECT_EQ(d.moving, 0);

    // The value it already holds changes nothing, even with another target.
    d.SetTarget(2.0f);
    d.Update(0.1f);
    d.SetTarget(d.value);
    EXPECT_EQ(d.target, 2.0f);
    EXPECT_EQ(d.moving, 1);
    // The current target again changes nothing either.
    d.driftSpeed = 5.0f;
    d.SetTarget(2.0f);
    EXPECT_EQ(d.driftSpeed, 5.0f);
}

TEST(DampedValue, DriftsWithinTheBand) {
    DampedValue still = Settled(3.0f, 0.0f, 0.0f);
    still.Update(0.5f);
    EXPECT_EQ(still.value, 3.0f);

    // Range 1, drift speed 2, dt 0.4: 0.8 per step, turning at target ± 1.
    DampedValue d = Settled(0.0f, 1.0f, 2.0f);
    // The second step would reach 1.6 and is cut to 1.0 instead of being reflected to 0.4; then
    // the drift turns round. The same happens at -1.0, after which the drift speed is positive
    // again.
    const float expected[] = {0.8f, 1.0f, 0.2f, -0.6f, -1.0f, -0.2f};
    for (float value : expected) {
        d.Update(0.4f);
        EXPECT_NEAR(d.value, value, 1e-6f);
    }
    EXPECT_GT(d.driftSpeed, 0.0f);

    // Limits tighter than the band cut it.
    DampedValue limited = Settled(0.0f, 1.0f, 2.0f);
    limited.SetLimits(-0.5f, 0.3f);
    limited.Update(0.4f);
    // A step of 0.8 from 0 would pass the upper limit, so the value stops at 0.3 although the band
    // reaches 1.
    EXPECT_FLOAT_EQ(limited.value, 0.3f);
    limited.Update(0.4f);
    limited.Update(0.4f);
    EXPECT_FLOAT_EQ(limited.value, -0.5f);
}

TEST(DampedValue, LimitsClampSetAndTarget) {
    DampedValue d = Settled(5.0f, 0.0f, 0.0f);
    d.SetLimits(-1.0f, 1.0f);
    EXPECT_EQ(d.value, 5.0f) << "not re-clamped";
    // New limits leave a held value alone; they take effect at the next Set, which clamps value
    // and target together, or at the next SetTarget, which clamps the target.
    d.Set(7.0f);
    EXPECT_EQ(d.value, 1.0f);
    EXPECT_EQ(d.target, 1.0f);
    d.SetTarget(-9.0f);
    EXPECT_EQ(d.target, -1.0f);
}

}  // namespace
