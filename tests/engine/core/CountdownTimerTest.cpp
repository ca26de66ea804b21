/*
 * Checks a timer that counts down by frame times and hands back the part of a frame left over when
 * it runs out, so the caller can pass it on. After that it stays at 0 and returns 0 until started
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/CountdownTimer.h"

namespace {

TEST(CountdownTimer, RunsOutAndReportsTheOvershootOnce) {
    CountdownTimer timer(1.0f);
    EXPECT_EQ(timer.GetDuration(), 1.0f);
    EXPECT_EQ(timer.GetRemaining(), 1.0f);
    EXPECT_EQ(timer.GetProgress(), 0.0f);

    struct Step {
        float dt;
        float returned;
        float remaining;
    } steps[] = {
        {0.4f, 0.0f, 0.6f}, {0.4f, 0.0f, 0.2f}, {0.4f, 0.2f, 0.0f},  // runs out: the rest of the frame comes back
        {0.4f, 0.0f, 0.0f},                                          // already run out: nothing more to hand on
        {0.0f, 0.0f, 0.0f},
    };
    // Three steps of 0.4 make 1.2 against a duration of 1, so the third returns 0.2. The fourth
    // returns 0, not another 0.4.
    for (const Step& s : steps) {
        float returned = timer.Update(s.dt);
        EXPECT_NEAR(returned, s.returned, 1e-6f);
        EXPECT_NEAR(timer.GetRemaining(), s.remaining, 1e-6f);
    }
    EXPECT_EQ(timer.GetRemaining(), 0.0f);
    EXPECT_EQ(timer.GetProgress(), 1.0f);

    // Exactly reaching 0 is running out without overshoot.
    CountdownTimer exact(0.5f);
    EXPECT_EQ(exact.Update(0.5f), 0.0f);
    EXPECT_EQ(exact.GetRemaining(), 0.0f);
    EXPECT_EQ(exact.Update(0.25f), 0.0f);
    EXPECT_EQ(exact.GetRemaining(), 0.0f);
}

TEST(CountdownTimer, StartRestartAndDuration) {
    CountdownTimer timer;
    EXPECT_EQ(timer.GetRemaining(), 0.0f);
    EXPECT_EQ(timer.Update(1.0f), 0.0f);
    timer.Start(2.0f);
    EXPECT_EQ(timer.GetDuration(), 2.0f);
    EXPECT_EQ(timer.GetRemaining(), 2.0f);
    timer.Update(0.5f);
    EXPECT_FLOAT_EQ(timer.GetProgress(), 0.25f);
    // Changing the duration leaves the remaining 1.5 alone; Restart is what applies the new 3.
    timer.SetDuration(3.0f);
    EXPECT_EQ(timer.GetRemaining(), 1.5f);
    timer.Restart();
    EXPECT_EQ(timer.GetRemaining(), 3.0f);
    // Progress divides by the duration, so a zero duration gives 0 / 0, which is not a number.
    EXPECT_TRUE(std::isnan(CountdownTimer(0.0f).GetProgress()));
}

}  // namespace
