// The loop's numbers: its length from the time to the next bar, the circle
// loop's scoring and ratings, and the square loop's beat window and corners.

#include <gtest/gtest.h>

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/LoopScoring.h"

namespace {

class LoopScoringTest : public testing::Test {
protected:
    void SetUp() override {
        m_saved[0] = Tuning::LoopCirclePointsBase;
        m_saved[1] = Tuning::LoopCirclePointsExp;
        m_saved[2] = Tuning::LoopCircleDegreeWindow;
        m_saved[3] = Tuning::LoopSquareFramesWindow;
        Tuning::LoopCirclePointsBase = 1000.0f;
        Tuning::LoopCirclePointsExp = 1.041f;
        Tuning::LoopCircleDegreeWindow = 30.0f;
        Tuning::LoopSquareFramesWindow = 6.0f;
    }
    void TearDown() override {
        Tuning::LoopCirclePointsBase = m_saved[0];
        Tuning::LoopCirclePointsExp = m_saved[1];
        Tuning::LoopCircleDegreeWindow = m_saved[2];
        Tuning::LoopSquareFramesWindow = m_saved[3];
    }

    // Rating after n outward stick steps from the base points.
    static int RatingAfterSteps(int steps) {
        CircleLoopScore score;
        score.points = Tuning::LoopCirclePointsBase;
        for (int i = 0; i < steps; ++i) CircleLoopStep(score, 0.5f, b2Vec2(0.0f, 2.0f), b2Vec2(0.0f, 1.0f), false);
        return CircleLoopRating(score.points);
    }

private:
    float m_saved[4] = {};
};

TEST_F(LoopScoringTest, DurationEndsAtTheBarThatLeavesRoom) {
    const float beat = 0.5f;
    const float bar = 2.0f;
    // More than 2.2 beats away: that bar, 1/120 s early.
    EXPECT_NEAR(LoopDuration(1.2f, beat, bar), 1.2f - 1.0f / 120.0f, 1e-6f);
    // 1.5 beats before a bar: two beats after it.
    EXPECT_NEAR(LoopDuration(0.75f, beat, bar), 0.75f + 1.0f - 1.0f / 120.0f, 1e-6f);
    // On the bar: a whole bar on.
    EXPECT_NEAR(LoopDuration(0.01f, beat, bar), 0.01f + 2.0f - 1.0f / 120.0f, 1e-6f);
    EXPECT_NEAR(LoopDuration(0.036666667f, beat, bar), 0.036666667f + 1.0f - 1.0f / 120.0f, 1e-6f);
}

TEST_F(LoopScoringTest, CircleRatingsNeedTwentyFourFiftyAndSeventyFourGoodSteps) {
    struct Case {
        int steps;
        int rating;
    };
    const Case cases[] = {{0, 0}, {23, 0}, {24, 1}, {49, 1}, {50, 2}, {73, 2}, {74, 3}, {120, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        EXPECT_EQ(RatingAfterSteps(c.steps), c.rating);
    }
}

TEST_F(LoopScoringTest, CircleStickCountsOnlyPushedOutwardsWithinTheWindow) {
    struct Case {
        const char* name;
        b2Vec2 stick;
        bool hit;
    };
    // The runner at the top of the loop: outwards is up.
    const float in = std::tan(25.0f * 0.017453292f);
    const float out = std::tan(35.0f * 0.017453292f);
    const Case cases[] = {
        {"straight out", b2Vec2(0.0f, 1.0f), true},           {"25 degrees off", b2Vec2(in, 1.0f), true},
        {"35 degrees off", b2Vec2(-out, 1.0f), false},        {"inwards", b2Vec2(0.0f, -1.0f), false},
        {"inside the dead zone", b2Vec2(0.0f, 0.15f), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CircleLoopScore score;
        score.points = 1000.0f;
        EXPECT_EQ(CircleLoopStep(score, 0.5f, b2Vec2(0.0f, 3.0f), c.stick, false), c.hit);
        EXPECT_FLOAT_EQ(score.points, c.hit ? 1041.0f : 1000.0f);
    }
}

TEST_F(LoopScoringTest, CirclePressesAreWorthSevenAndAHalfStepsAtMostTwelveTimes) {
    CircleLoopScore score;
    score.points = 1000.0f;
    for (int i = 0; i < 15; ++i) {
        // Pressed with the stick pushed out: the stick does not count besides.
        const bool hit = CircleLoopStep(score, 0.6f, b2Vec2(0.0f, 1.0f), b2Vec2(0.0f, 1.0f), true);
        EXPECT_EQ(hit, i < kCircleLoopMaxPresses) << i;
    }
    EXPECT_EQ(score.presses, 12);
    EXPECT_NEAR(score.points, 1000.0f * std::pow(1.041f, 90.0f), 1.0f);
    EXPECT_EQ(score.rating, 3);

    // Four presses: 30 steps' worth, Great.
    CircleLoopScore four;
    four.points = 1000.0f;
    for (int i = 0; i < 4; ++i) CircleLoopStep(four, 0.6f, b2Vec2(0.0f, 1.0f), b2Vec2(0.0f, 0.0f), true);
    EXPECT_EQ(four.rating, 1);
}

TEST_F(LoopScoringTest, PressWindowKeepsTheFollowingStepsHits) {
    CircleLoopScore score;
    score.points = 1000.0f;
    const b2Vec2 radial(1.0f, 0.0f);
    const b2Vec2 released(0.0f, 0.0f);
    EXPECT_TRUE(CircleLoopStep(score, 0.02f, radial, released, true));
    EXPECT_FLOAT_EQ(score.pressWindow, 0.125f - 0.02f);
    // No input, but still inside the window opened by the press.
    EXPECT_TRUE(CircleLoopStep(score, 0.04f, radial, released, false));
    EXPECT_FLOAT_EQ(score.pressWindow, 0.125f - 0.06f);
    EXPECT_TRUE(CircleLoopStep(score, 0.05f, radial, released, false));
    EXPECT_FALSE(CircleLoopStep(score, 0.06f, radial, released, false));
    EXPECT_FLOAT_EQ(score.points, 1000.0f * std::pow(1.041f, 7.5f));
}

TEST_F(LoopScoringTest, SquareCornersCountOnlyNearABeatAtTheirProgress) {
    // Window 6 frames: 3 frames of 0.016833333 s either side of the beat.
    EXPECT_TRUE(IsSquareLoopBeatWindow(0.0f));
    EXPECT_TRUE(IsSquareLoopBeatWindow(0.05f));
    EXPECT_FALSE(IsSquareLoopBeatWindow(0.06f));
    EXPECT_FALSE(IsSquareLoopBeatWindow(0.2f));
    EXPECT_FALSE(IsSquareLoopBeatWindow(19.4f * 0.016833333f));
    EXPECT_TRUE(IsSquareLoopBeatWindow(19.6f * 0.016833333f));

    const bool none[4] = {false, false, false, false};
    const bool right[4] = {true, false, false, false};
    const bool top[4] = {false, true, false, false};
    const bool all[4] = {true, true, true, true};
    const float beat = 0.1f;
    EXPECT_EQ(SquareLoopCorner(none, right, 0.26f, beat), 1);
    EXPECT_EQ(SquareLoopCorner(none, right, 0.31f, beat), 0);  // too far from the corner
    EXPECT_EQ(SquareLoopCorner(none, top, 0.26f, beat), 0);    // the wrong button
    EXPECT_EQ(SquareLoopCorner(none, top, 0.47f, beat), 2);
    EXPECT_EQ(SquareLoopCorner(right, right, 0.26f, beat), 0);  // taken already
    EXPECT_EQ(SquareLoopCorner(none, all, 0.99f, beat), 4);
}

}  // namespace
