// The boot screen on its demo menu, and on logos of other lengths: when the
// logo's sound plays, when the commercials are asked for, what it loads,
// and that it lets input pass.

#include <gtest/gtest.h>

#include "game/sound/SoundGroup.h"
#include "game/ui/BootScreen.h"
#include "tests/game/ui/StartupScreenKit.h"
#include "tools/mkdata/DemoBootMenu.h"

using namespace startup_kit;

namespace {

constexpr int kBootGroupIndex = 42;

// An alpha animation of one curve made to run from 0 to `frames`.
void RetimeAlpha(MenuAnimationDef& animation, int frames) {
    AnimCurveDef& curve = animation.data.curves[0];
    curve.keys = {{0, 0.0f}, {frames, 1.0f}};
    curve.endFrame = frames;
    animation.data.clips[0].length = frames;
}

// The demo menu with the logo lasting `frames` (no "vortel" at all for 0).
MenuFileDef BootLogo(int frames) {
    MenuFileDef def = BootMenu();
    for (MenuAnimationDef& animation : def.animations)
        if (animation.name == "vortel") {
            if (frames == 0)
                animation.name = "other";
            else
                RetimeAlpha(animation, frames);
        }
    return def;
}

class BootScreenTest : public StartupScreenTest {
protected:
    std::vector<std::pair<std::string, MenuFileDef>> Menus() const override {
        return {{"Menus/Boot.qzmenu", BootMenu()}};
    }
    std::vector<std::pair<SoundId, int>> ScreenSounds() const override { return {{kBootSound, kBootGroupIndex}}; }

    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        StartupScreenTest::TearDown();
    }

    // Started as the stack starts it, then stepped until it asks for the
    // next screen (or 600 steps): the step of the request (0 for the update of
    // 0 s that follows the start), -1 for none.
    int RunLogo() {
        m_screen.Load();
        PumpLoads();
        EXPECT_TRUE(m_screen.IsLoaded());
        m_screen.Start();
        m_screen.Update(0.0f);
        if (!Switches().empty()) return 0;
        for (int step = 1; step <= 600; ++step) {
            m_screen.Update(kStep);
            if (CountSound(kBootSound) > 0 && m_soundStep < 0) m_soundStep = step;
            if (!Switches().empty()) return step;
        }
        return -1;
    }

    BootScreen m_screen;
    int m_soundStep = -1;
};

}  // namespace

// The demo logo lasts 4 s: its sound once at 3 s, then the commercials
// when it ends, asked for once a step until the stack switches.
TEST_F(BootScreenTest, TheLogoSoundsAtThreeSecondsAndLeavesForTheCommercials) {
    int leave = RunLogo();
    EXPECT_GE(leave, 240);
    EXPECT_LE(leave, 242);
    EXPECT_GE(m_soundStep, 180);
    EXPECT_LE(m_soundStep, 181);
    EXPECT_EQ(CountSound(kBootSound), 1);
    EXPECT_EQ(PlayedSounds().size(), 1u);
    EXPECT_EQ(Switches(), std::vector<MenuId>{kMenuProducts});
    EXPECT_EQ(m_screen.GetSoundDelay(), -1.0f);
}

// A logo of other frames in place of the demo one.
struct LogoCase {
    int frames;  // 0: the menu has no "vortel"
    int minStep, maxStep;
};

class BootLogoTest : public BootScreenTest, public testing::WithParamInterface<LogoCase> {
protected:
    std::vector<std::pair<std::string, MenuFileDef>> Menus() const override {
        return {{"Menus/Boot.qzmenu", BootLogo(GetParam().frames)}};
    }
};

// Logos that end before 3 s leave without the sound; a menu without the
// logo leaves on the update that follows its start.
TEST_P(BootLogoTest, AShortOrMissingLogoLeavesWithoutItsSound) {
    int leave = RunLogo();
    EXPECT_GE(leave, GetParam().minStep);
    EXPECT_LE(leave, GetParam().maxStep);
    EXPECT_EQ(CountSound(kBootSound), 0);
    EXPECT_EQ(Switches(), std::vector<MenuId>{kMenuProducts});
}

INSTANTIATE_TEST_SUITE_P(Logos, BootLogoTest,
                         testing::Values(LogoCase{120, 120, 122}, LogoCase{179, 179, 181}, LogoCase{0, 0, 0}));

// The menu and the group's bank load once; the bank is what it waits for,
// and Unload gives both back.
TEST_F(BootScreenTest, LoadsTheMenuAndSoundGroupOnce) {
    EXPECT_FALSE(m_screen.IsLoaded());
    m_screen.Load();
    EXPECT_TRUE(IsSoundGroupLoaded(kBootSoundGroup));
    m_screen.Load();
    PumpLoads();
    EXPECT_TRUE(m_screen.IsLoaded());
    m_screen.Unload();
    EXPECT_FALSE(IsSoundGroupLoaded(kBootSoundGroup));
    EXPECT_FALSE(m_screen.IsLoaded());
}

// No key or button is taken while the logo plays, and none cuts it short.
TEST_F(BootScreenTest, InputPassesByTheLogo) {
    m_screen.Load();
    PumpLoads();
    m_screen.Start();
    m_screen.Update(0.0f);
    for (uint32_t key : {kKeySpace, kKeyReturn, kKeyEscape, kKeyJ})
        EXPECT_FALSE(m_screen.OnButtonDown(Key(key))) << key;
    for (int button : {kPadAccept, kPadBack, kPadStart, kPadOther})
        EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(button))) << button;
    for (int step = 0; step < 60; ++step) m_screen.Update(kStep);
    EXPECT_TRUE(Switches().empty());
    EXPECT_EQ(m_screen.GetState(), kBootLogo);
}
