// The bonk's pause and carry from the clock's values: where it ends, how
// the way is split into sinking, travelling and rising, and the depth curve.

#include <gtest/gtest.h>

#include <cmath>

#include "game/zavuzi/BonkTiming.h"

namespace {

TEST(BonkTiming, TheCarryEndsOneOrTwoBarsAfterTheNextBar) {
    struct Case {
        float toBar;
        float transport;
        float barsAfterNextBar;
    };
    // 160 BPM, 4 beats per bar: a beat 0.375 s, a bar 1.5 s.
    const Case cases[] = {{0.2f, 2.825f, 2.0f}, {1.4f, 2.525f, 1.0f}, {0.375f, 1.5f, 1.0f}, {0.374f, 2.999f, 2.0f}};
    for (const Case& c : cases) {
        const BonkTimes times = ComputeBonkTimes(0.375f, 1.5f, c.toBar);
        EXPECT_FLOAT_EQ(times.pause, 0.375f) << c.toBar;
        EXPECT_NEAR(times.transport, c.transport, 1e-5f) << c.toBar;
        EXPECT_NEAR(times.pause + times.transport - c.toBar, 1.5f * c.barsAfterNextBar, 1e-5f) << c.toBar;
    }
}

TEST(BonkTiming, ShortCarriesSplitInHalvesAndLongOnesEaseOverTwelveUnits) {
    struct Case {
        float distance;
        float fraction;
    };
    const Case cases[] = {{20.0f, 0.5f}, {24.0f, 0.5f}, {48.0f, 0.25f}, {120.0f, 0.1f}, {-30.0f, 0.5f}};
    for (const Case& c : cases) {
        const BonkEase ease = ComputeBonkEase(c.distance);
        EXPECT_FLOAT_EQ(ease.fraction, c.fraction) << c.distance;
        EXPECT_FLOAT_EQ(ease.outStart, 1.0f - c.fraction) << c.distance;
    }
}

TEST(BonkTiming, TheShareEasesFromOneToZeroAndTheDepthSinksOnlyNearTheEnds) {
    EXPECT_FLOAT_EQ(BonkCarryShare(2.0f, 2.0f), 1.0f);
    EXPECT_NEAR(BonkCarryShare(1.0f, 2.0f), 0.5f, 1e-6f);
    EXPECT_NEAR(BonkCarryShare(0.0f, 2.0f), 0.0f, 1e-6f);
    EXPECT_LT(BonkCarryShare(0.5f, 2.0f), 0.25f) << "slow near the end";

    // A 48-unit carry: down over the first quarter of the share, up over the last.
    const BonkEase ease = ComputeBonkEase(48.0f);
    EXPECT_NEAR(BonkCarryDepthAt(1.0f, ease), 0.0f, 1e-5f) << "starts at the bonk's depth";
    EXPECT_NEAR(BonkCarryDepthAt(0.875f, ease), -4.0f * 0.70710678f, 1e-4f);
    EXPECT_FLOAT_EQ(BonkCarryDepthAt(0.75f, ease), -4.0f);
    EXPECT_FLOAT_EQ(BonkCarryDepthAt(0.5f, ease), -4.0f) << "travels deep";
    EXPECT_FLOAT_EQ(BonkCarryDepthAt(0.2499f, ease), -4.0f * std::sin(0.2499f / 0.25f * 1.5707963f));
    EXPECT_NEAR(BonkCarryDepthAt(0.125f, ease), -4.0f * 0.70710678f, 1e-4f);
    EXPECT_FLOAT_EQ(BonkCarryDepthAt(0.0f, ease), 0.0f) << "ends in front again";

    // A short carry has no deep stretch: deepest only at the middle.
    const BonkEase half = ComputeBonkEase(20.0f);
    EXPECT_FLOAT_EQ(BonkCarryDepthAt(0.5f, half), -4.0f);
    EXPECT_GT(BonkCarryDepthAt(0.4f, half), -4.0f);
    EXPECT_GT(BonkCarryDepthAt(0.6f, half), -4.0f);
}

}  // namespace
