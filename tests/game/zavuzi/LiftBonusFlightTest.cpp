// The fan lift's curve, the dance chain's bonus and the cannon's flight
// prediction, each on its own: the clamps, the saturation and the bounded
// loop are what keep them from dividing by zero, wrapping or hanging.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "game/zavuzi/CannonFlight.h"
#include "game/zavuzi/DanceBonus.h"
#include "game/zavuzi/FanLiftCurve.h"

namespace {

constexpr int32_t kMaxScore = std::numeric_limits<int32_t>::max();

TEST(FanLiftCurveTest, RisesEasedAndHoldsOutsideTheFan) {
    struct Case {
        float startX, endX, x, expected;
    };
    // From y 2 to y 10.
    const Case cases[] = {
        {0.0f, 4.0f, 0.0f, 2.0f},  // entry height at the entry x
        {0.0f, 4.0f, 2.0f, 6.0f},  // half way up half way across
        {0.0f, 4.0f, 1.0f, 2.0f + 8.0f * (0.5f - 0.5f * std::sqrt(0.5f))},
        {0.0f, 4.0f, 4.0f, 10.0f},  // the top at the centre
        {0.0f, 4.0f, 7.0f, 10.0f},  // past the centre: held at the top
        {0.0f, 4.0f, -3.0f, 2.0f},  // behind the entry: held at the entry height
        {5.0f, 5.0f, 5.0f, 10.0f},  // no span: the top at once
        {5.0f, 3.0f, 4.0f, 10.0f},  // end before start: the top, no division
    };
    for (const Case& c : cases) {
        const float y = FanLiftY(c.startX, c.endX, 2.0f, 10.0f, c.x);
        EXPECT_TRUE(std::isfinite(y)) << "start " << c.startX << " end " << c.endX << " x " << c.x;
        EXPECT_NEAR(y, c.expected, 1e-4f) << "start " << c.startX << " end " << c.endX << " x " << c.x;
    }
}

TEST(DanceBonusTest, DoublesPerChainedDanceAndSaturates) {
    struct Case {
        int32_t base, count, multiplier, expected;
    };
    const Case cases[] = {
        {1000, 0, 1, 1000},
        {1000, 2, 1, 4000},  // a chain of three
        {1000, 2, 3, 12000},
        {1000, 21, 1, 2097152000},  // the last chain that still fits
        {1000, 22, 1, kMaxScore},   // the shift alone overflows 32 bits
        {1000, 20, 3, kMaxScore},   // the shift fits, the multiplier does not
        {1000, 63, 5, kMaxScore},   // a chain held for seconds
        {1000, 4000, kMaxScore, kMaxScore},
        {1000, -1, 1, 1000},
        {0, 40, 5, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DanceBonus(c.base, c.count, c.multiplier), c.expected)
            << "base " << c.base << " count " << c.count << " multiplier " << c.multiplier;
    }
}

TEST(CannonFlightTest, HitOnlyInsideTheTargetBand) {
    // One second of flight to the target 32 ahead, gravity 10 down: the drop
    // is about 5.08, the target 1.5 below the muzzle.
    struct Case {
        float vy;
        bool hit;
    };
    const Case cases[] = {
        {5.0f, true},    // passes just above the target's y
        {0.0f, false},   // too low: below the target's y
        {20.0f, false},  // too high: above the band
    };
    for (const Case& c : cases) {
        const CannonFlightPrediction p =
            PredictCannonFlight(b2Vec2(0.0f, 0.0f), b2Vec2(32.0f, c.vy), -10.0f, 32.0f, -1.5f);
        EXPECT_EQ(p.hit, c.hit) << "vy " << c.vy << " end y " << p.end.y;
        EXPECT_GE(p.end.x, 32.0f);
        EXPECT_NEAR(p.steps, 60, 1);
    }
}

TEST(CannonFlightTest, ShotsThatNeverGetThereEndAsMisses) {
    // The top of a 0..90 degree sweep: cosf(pi / 2) in floats is slightly
    // below 0, so the shot goes straight up.
    const float angle = 90.0f * 3.14159265358979f / 180.0f;
    const float muzzle = 85.3f;
    const b2Vec2 shots[] = {
        b2Vec2(std::cos(angle) * muzzle, std::sin(angle) * muzzle), b2Vec2(0.0f, 40.0f), b2Vec2(-5.0f, 10.0f),
        b2Vec2(1e-6f, 10.0f),  // forwards, but would take ages
    };
    for (const b2Vec2& v : shots) {
        const CannonFlightPrediction p = PredictCannonFlight(b2Vec2(0.0f, 0.0f), v, -85.0f, 32.0f, -1.5f);
        EXPECT_FALSE(p.hit) << "vx " << v.x;
        EXPECT_LE(p.steps, kCannonMaxPredictionSteps) << "vx " << v.x;
    }
}

}  // namespace
