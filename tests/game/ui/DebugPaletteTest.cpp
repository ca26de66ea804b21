// The debug palette and the colour cycler.

#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "game/levels/GameRandom.h"
#include "game/ui/DebugPalette.h"

namespace {
int32_t Seventeen() { return 17; }
}  // namespace

TEST(DebugPalette, ColoursAndTheirBytes) {
    struct Case {
        int index;
        int r, g, b;
        uint32_t bytes;
    };
    const Case cases[] = {
        {0, 251, 218, 0, 0xFF00DAFBu},  {2, 53, 166, 170, 0xFFAAA635u},   {6, 255, 0, 0, 0xFF0000FFu},
        {13, 0, 177, 147, 0xFF93B100u}, {14, 255, 255, 255, 0xFFFFFFFFu}, {-1, 0, 0, 0, 0xFF000000u},
        {15, 0, 0, 0, 0xFF000000u},
    };
    for (const Case& c : cases) {
        const Color color = GetPaletteColor(c.index);
        EXPECT_EQ(color, Color(c.r, c.g, c.b, 255)) << c.index;
        EXPECT_EQ(GetPaletteColorBytes(c.index), c.bytes) << c.index;
    }
    const GameRandomSource saved = SetGameRandomSource(Seventeen);
    EXPECT_EQ(GetRandomPaletteColor(), GetPaletteColor(2)) << "17 % 15";
    SetGameRandomSource(saved);
}

TEST(ColorCycler, StepsOncePerPeriodCarryingTheOvershoot) {
    ColorCycler cycler;
    cycler.Init();
    cycler.Update(1.0f);
    EXPECT_EQ(cycler.GetStep(), 0) << "no period, no steps";

    cycler.SetPeriod(0.1f);
    struct Step {
        float dt;
        int step;
    };
    // 0.15 s is one step and 0.05 s into the next period; a stall of 3.5
    // periods is one step too, and the cycler goes on after it, 0.08 s
    // into its next period.
    const Step steps[] = {{0.06f, 0}, {0.06f, 1}, {0.15f, 2}, {0.02f, 2},
                          {0.04f, 3}, {0.35f, 4}, {0.01f, 4}, {0.02f, 5}};
    for (const Step& s : steps) {
        cycler.Update(s.dt);
        EXPECT_EQ(cycler.GetStep(), s.step) << "after " << s.dt;
    }
    for (int i = 0; i < 4; ++i) cycler.Update(0.1f);
    EXPECT_EQ(cycler.GetStep(), 0) << "8 wraps to 0";
    cycler.Update(0.1f);
    EXPECT_EQ(cycler.GetStep(), 1);
    cycler.Restart();
    EXPECT_EQ(cycler.GetStep(), 0);
    cycler.Update(0.09f);
    EXPECT_EQ(cycler.GetStep(), 0) << "a whole period again";
}
