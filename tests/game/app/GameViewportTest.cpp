// The letterboxed game viewport, window points mapped into game space, and
// the brightness.

#include <gtest/gtest.h>

#include <cmath>

#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/GameViewport.h"
#include "game/levels/PostEffects.h"

namespace {
// The viewport is shared by the whole program, so each test puts back the one it found.
class GameViewportTest : public testing::Test {
protected:
    void SetUp() override { m_saved = *GetGameViewport(); }
    void TearDown() override { SetGameViewport(m_saved); }

private:
    GameViewport m_saved;
};
}  // namespace

// The tighter side sets the size and the rest is split evenly. 1280 x 1024 is bound by its width:
// 720 high, (1024 - 720) / 2 = 152 down. 2560 x 1080 is bound by its height: 1920 wide, (2560 -
// 1920) / 2 = 320 in. For 1777 x 1000 the height 999.56 is cut to 999 and the half pixel left over
// to 0.
TEST_F(GameViewportTest, SixteenByNineCentredInTheBackBuffer) {
    struct Case {
        int width, height;
        GameViewport expected;
    } cases[] = {
        {1920, 1080, {0, 0, 1920, 1080}},
        {1280, 1024, {0, 152, 1280, 720}},
        {2560, 1080, {320, 0, 1920, 1080}},
        // Whole pixels: 1000 x 720 / 1280 = 562.5, (600 - 562) / 2 = 19.
        {1000, 600, {0, 19, 1000, 562}},
        {1777, 1000, {0, 0, 1777, 999}},
    };
    for (const Case& c : cases) {
        GameViewport v = ComputeGameViewport(c.width, c.height);
        EXPECT_EQ(v.x, c.expected.x) << c.width << "x" << c.height;
        EXPECT_EQ(v.y, c.expected.y) << c.width << "x" << c.height;
        EXPECT_EQ(v.width, c.expected.width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.expected.height) << c.width << "x" << c.height;
    }
}

TEST_F(GameViewportTest, WindowPointsInsideTheLetterboxMapToGameSpace) {
    // The letterbox spans x 320 to 2240, and 1920 pixels stand for 1280 units, a factor of 2/3:
    // window (1280, 540) gives ((1280 - 320) * 2/3, 540 * 2/3) = (640, 360). The far edges count
    // as inside.
    SetGameViewport(ComputeGameViewport(2560, 1080));
    struct Case {
        GamePoint window;
        bool inside;
        GamePoint game;
    } cases[] = {
        {{320, 0}, true, {0, 0}},
        {{2240, 1080}, true, {1280, 720}},
        {{1280, 540}, true, {640, 360}},
        // An edge missed by a rounding error still counts.
        {{std::nextafter(320.0f, 0.0f), 10}, true, {0, 10.0f * 720 / 1080}},
        {{319, 500}, false, {}},
        {{2241, 500}, false, {}},
        {{1280, -1}, false, {}},
        {{1280, 1081}, false, {}},
    };
    for (const Case& c : cases) {
        // A marker that no accepted case produces, so an untouched output can be told from a
        // written one.
        GamePoint out = {-7, -7};
        EXPECT_EQ(WindowToGameCoords(out, c.window), c.inside) << c.window.x << ", " << c.window.y;
        if (c.inside) {
            EXPECT_NEAR(out.x, c.game.x, 1e-3) << c.window.x << ", " << c.window.y;
            EXPECT_NEAR(out.y, c.game.y, 1e-3) << c.window.x << ", " << c.window.y;
        } else {
            EXPECT_EQ(out.x, -7) << "a rejected point leaves out alone";
        }
    }
}

// The stored value is held to 0..1 and the scale is 0.8 + 0.4 * stored: setting 2 stores 1 and
// gives 1.2, setting -1 stores 0 and gives 0.8.
TEST(Brightness, ClampedAndTurnedIntoTheScaleOfThePicture) {
    struct Case {
        float set, stored, scale;
    } cases[] = {
        {2.0f, 1.0f, 1.2f},
        {-1.0f, 0.0f, 0.8f},
        {0.5f, 0.5f, 1.0f},
    };
    for (const Case& c : cases) {
        SetBrightness(c.set);
        EXPECT_EQ(GetBrightness(), c.stored) << c.set;
        // The post effect keeps the scale with the display's gamma applied.
        EXPECT_NEAR(GetBrightnessParams()[0], std::pow(c.scale, 2.2f), 1e-5) << c.set;
        EXPECT_EQ(GetBrightnessParams()[1], 0.0f);
    }
    // The calibration is a value of its own; three brightness changes leave it at 1.
    EXPECT_EQ(GetDisplayCalibration(), 1.0f);
}
