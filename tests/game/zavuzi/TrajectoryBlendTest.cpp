// The blended launch arc: the ideal arc walked to the runner's x, the blend
// time to its apex, and the blend running from the launched arc onto it.

#include <gtest/gtest.h>

#include <cmath>

#include "game/zavuzi/TrajectoryBlend.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"

namespace {

// Drives TrajectoryBlend through Init and repeated Step calls and compares it with arcs worked out
// in the tests. Init gets the runner, the pad's position, the launch velocity and a gravity scale,
// and sets up two arcs: the actual one from where the runner is, and the ideal one as if launched
// at the pad's x. Step advances both and returns a point between them, until the timer runs out
// and IsRunning turns false. The tests read the arcs' state directly after these calls.
constexpr float kStep = 1.0f / 60.0f;
// Negative is down. Tests multiply it by the pad's scale, so scale 0.75 gives an arc gravity of
// -64.
constexpr float kGravity = -85.333336f;

// The runner starts with no vertical speed, so any rise in the arcs comes from the launch velocity
// given to Init.
struct Runner {
    Runner(float x, float y, float vx) : player(0) {
        player.position.Set(x, y);
        player.velocity.Set(vx, 0.0f);
        player.acceleration.Set(0.0f, kGravity);
    }
    ScriptedPlayer player;
};

TEST(TrajectoryBlendTest, PadUnderTheRunnerLeavesTheLaunchedArc) {
    Runner runner(10.0f, 2.0f, 8.0f);
    TrajectoryBlend blend;
    const float scale = 0.5f;
    // The pad is 0.1 away, which at speed 8 takes 0.0125 s, less than one step. The ideal arc is
    // therefore not walked at all and starts exactly at the runner, at the runner's height 2 and
    // not the pad's 1.
    blend.Init(&runner.player, b2Vec2(10.1f, 1.0f), b2Vec2(8.0f, 30.0f), scale);
    EXPECT_FLOAT_EQ(blend.idealPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(blend.idealPosition.y, 2.0f);
    EXPECT_FLOAT_EQ(blend.idealVelocity.y, 30.0f);
    EXPECT_FLOAT_EQ(blend.timer.GetDuration(), -30.0f / (kGravity * scale) - kStep);
    EXPECT_FLOAT_EQ(blend.timer.GetRemaining(), blend.timer.GetDuration());

    // Every blended point is the launched arc's own.
    b2Vec2 position(10.0f, 2.0f);
    b2Vec2 velocity(8.0f, 30.0f);
    while (blend.IsRunning()) {
        const b2Vec2 point = blend.Step(kStep);
        // Position moves with the old velocity before gravity changes it. Swapping these two lines
        // would shift the arc at each step and no longer match Step.
        position += kStep * velocity;
        velocity.y += scale * kGravity * kStep;
        EXPECT_NEAR(point.x, position.x, 1e-4f);
        EXPECT_NEAR(point.y, position.y, 1e-4f);
    }
}

TEST(TrajectoryBlendTest, IdealArcIsWalkedAndAlignedToTheRunner) {
    struct Case {
        const char* name;
        float runnerX;
        float padX;
        float vx;
    };
    const Case cases[] = {
        {"behind the pad", 10.0f, 11.5f, 9.0f},
        {"past the pad", 12.0f, 11.0f, 9.0f},
    };
    const float vy = 36.0f;
    const float scale = 0.75f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner(c.runnerX, 3.0f, c.vx);
        TrajectoryBlend blend;
        blend.Init(&runner.player, b2Vec2(c.padX, 0.0f), b2Vec2(c.vx, vy), scale);
        EXPECT_FLOAT_EQ(blend.actualPosition.x, c.runnerX);
        EXPECT_FLOAT_EQ(blend.actualPosition.y, 3.0f);
        EXPECT_FLOAT_EQ(blend.actualVelocity.y, vy);
        EXPECT_FLOAT_EQ(blend.idealPosition.x, c.runnerX);
        EXPECT_FLOAT_EQ(blend.idealVelocity.x, c.vx);
        // The ideal arc leaves the pad's x at the runner's height with the
        // launch velocity: at the runner's x it is tau seconds away from that.
        const float tau = (c.runnerX - c.padX) / c.vx;
        const float g = kGravity * scale;
        // The ideal arc is walked in steps, so it may differ from the exact parabola by what one
        // step of gravity does: 64 / 60, about 1.07, in speed.
        EXPECT_NEAR(blend.idealVelocity.y, vy + g * tau, std::fabs(g) * kStep);
        EXPECT_NEAR(blend.idealPosition.y, 3.0f + vy * tau + 0.5f * g * tau * tau, std::fabs(g * tau) * kStep);
        // The time to the apex comes from the ideal arc's speed, not the launch speed, so a runner
        // behind the pad gets a longer blend than one past it.
        EXPECT_FLOAT_EQ(blend.timer.GetDuration(), -blend.idealVelocity.y / g - kStep);
    }
}

TEST(TrajectoryBlendTest, BlendRunsFromTheLaunchToTheIdealApex) {
    Runner runner(10.0f, 3.0f, 9.0f);
    TrajectoryBlend blend;
    const float scale = 0.75f;
    blend.Init(&runner.player, b2Vec2(11.5f, 0.0f), b2Vec2(9.0f, 36.0f), scale);
    const float duration = blend.timer.GetDuration();
    ASSERT_GT(duration, 0.0f);

    float previousF = 0.0f;
    int steps = 0;
    while (blend.IsRunning()) {
        const b2Vec2 point = blend.Step(kStep);
        ++steps;
        // The blend factor from where the point lies between the two arcs.
        const float f = (point.y - blend.actualPosition.y) / (blend.idealPosition.y - blend.actualPosition.y);
        const float r = blend.timer.GetRemaining() / duration;
        // This equals 1 - sin(r x pi / 2): 0 at the start, about 0.29 at half time and 1 at the
        // end. It leaves the launched arc gently and changes fastest just before the handover.
        EXPECT_NEAR(f, std::sin(-r * 1.5707964f) + 1.0f, 1e-3f);
        EXPECT_GE(f, previousF);
        if (steps == 1) {
            EXPECT_LT(f, 0.05f);
        }
        if (!blend.IsRunning()) {
            EXPECT_FLOAT_EQ(point.x, blend.idealPosition.x);
            EXPECT_FLOAT_EQ(point.y, blend.idealPosition.y);
        }
        previousF = f;
        // Stops the loop if the timer never runs out.
        ASSERT_LT(steps, 1000);
    }
    // A last partial step counts as a whole one, so 42.75 steps take 43. The small subtraction
    // keeps rounding from turning an exact number of steps into one more.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(duration / kStep - 1e-4f)));
    // Handed over one step short of the apex: still rising, by at most one step's gravity.
    EXPECT_GT(blend.idealVelocity.y, 0.0f);
    EXPECT_LE(blend.idealVelocity.y, -kGravity * scale * kStep * 1.01f);
}

TEST(TrajectoryBlendTest, DegenerateLaunchesEndWithFiniteNumbers) {
    struct Case {
        const char* name;
        float vx;
        float padX;
        float scale;
        float launchY;
    };
    // With no horizontal speed the pad's x is never reached, and without gravity there is no apex
    // to time. The pad a world away is 1.25 million seconds off at speed 8, and for the runner
    // moving away the time to the pad changes sign.
    const Case cases[] = {
        {"standing runner, far pad", 0.0f, 40.0f, 1.0f, 30.0f},
        {"standing runner, pad behind", 0.0f, -40.0f, 1.0f, 30.0f},
        {"untyped pad: no gravity, no launch", 8.0f, 12.0f, 0.0f, 0.0f},
        {"pad a world away", 8.0f, 1.0e7f, 1.0f, 30.0f},
        {"running away from the pad", -7.0f, 12.0f, 1.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runner runner(0.0f, 0.0f, c.vx);
        TrajectoryBlend blend;
        blend.Init(&runner.player, b2Vec2(c.padX, 0.0f), b2Vec2(c.vx, c.launchY), c.scale);
        EXPECT_TRUE(std::isfinite(blend.idealPosition.x) && std::isfinite(blend.idealPosition.y));
        EXPECT_TRUE(std::isfinite(blend.idealVelocity.x) && std::isfinite(blend.idealVelocity.y));
        EXPECT_TRUE(std::isfinite(blend.timer.GetDuration()));
        EXPECT_GE(blend.timer.GetDuration(), 0.0f);
        // Step must give a usable point even when the blend is already over, as it is for the pad
        // without gravity.
        const b2Vec2 point = blend.Step(kStep);
        EXPECT_TRUE(std::isfinite(point.x) && std::isfinite(point.y));
    }
    Runner runner(0.0f, 0.0f, 8.0f);
    TrajectoryBlend blend;
    blend.Init(&runner.player, b2Vec2(12.0f, 0.0f), b2Vec2(8.0f, 0.0f), 0.0f);
    // Dividing zero speed by zero gravity would give NaN. The duration must be exactly 0, so that
    // a loop on IsRunning is not entered.
    EXPECT_FLOAT_EQ(blend.timer.GetDuration(), 0.0f);
    EXPECT_FALSE(blend.IsRunning());
}

}  // namespace
