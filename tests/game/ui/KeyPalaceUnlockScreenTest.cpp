// The key palace unlock on its demo menu: the world's art pair, the jingle
// and the menu loop cue, what leaves it and when, and the level results
// after the outro.

#include <gtest/gtest.h>

#include <string>

#include "engine/menu/Menu.h"
#include "engine/menu/Widget.h"
#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundCue.h"
#include "game/sound/SoundGroup.h"
#include "game/ui/KeyPalaceUnlockScreen.h"
#include "game/ui/MenuMusic.h"
#include "tests/game/ui/StartupScreenKit.h"
#include "tools/mkdata/DemoKeyPalaceMenu.h"

using namespace startup_kit;

namespace {

constexpr int kResultsGroupIndex = 22;
constexpr int kMenuLoopSound = 167;

class KeyPalaceUnlockScreenTest : public StartupScreenTest {
protected:
    std::vector<std::pair<std::string, MenuFileDef>> Menus() const override {
        return {{"Menus/KeyPalaceUnlock.qzmenu", KeyPalaceUnlockMenu()}};
    }
    std::vector<std::pair<SoundId, int>> ScreenSounds() const override {
        return {{kKeyPalaceUnlockSound, kResultsGroupIndex}, {kMenuLoopSound, kResultsGroupIndex}};
    }

    void SetUp() override {
        StartupScreenTest::SetUp();
        SetCurrentWorldIndex(0);
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        StopMenuLoopSound();
        UnloadSoundGroup27();
        SetCurrentWorldIndex(0);
        StartupScreenTest::TearDown();
    }

    void Begin() {
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    void StartIdle() {
        Begin();
        for (int i = 0; i < 120 && m_screen.GetState() != kKeyUnlockIdle; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), kKeyUnlockIdle);
    }
    bool Visible(const std::string& name) { return !m_screen.GetMenu()->FindWidget(name.c_str())->IsHidden(); }
    // The worlds (1 .. 5) whose background and foreground both show; -1
    // when a pair is shown only in half.
    std::vector<int> ShownPairs() {
        std::vector<int> shown;
        for (int i = 1; i <= 5; ++i) {
            bool back = Visible("BackgroundWorld" + std::to_string(i));
            bool front = Visible("ForegroundWorld" + std::to_string(i));
            if (back != front) shown.push_back(-1);
            if (back && front) shown.push_back(i);
        }
        return shown;
    }

    KeyPalaceUnlockScreen m_screen;
};

}  // namespace

// The current world's pair, none in the retro worlds; the jingle and the
// loop cue at the start; group 27 loaded and kept for the results.
TEST_F(KeyPalaceUnlockScreenTest, TheWorldsArtTheJingleAndTheLoopCue) {
    EXPECT_TRUE(IsSoundGroup27Loaded());
    const struct {
        int world;
        std::vector<int> shown;
    } cases[] = {{0, {1}}, {1, {2}}, {2, {3}}, {3, {4}}, {4, {5}}, {5, {}}, {6, {}}};
    for (const auto& c : cases) {
        SetCurrentWorldIndex(c.world);
        PlayedSounds().clear();
        Begin();
        EXPECT_EQ(ShownPairs(), c.shown) << "world " << c.world;
        EXPECT_EQ(CountSound(kKeyPalaceUnlockSound), 1) << "world " << c.world;
        EXPECT_EQ(GetMenuLoopCue().GetEventId(), SoundIdToEvent(kMenuLoopSound)) << "world " << c.world;
        EXPECT_TRUE(Sounds(&GetMenuLoopCue())) << "world " << c.world;
        EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("intro")) << "world " << c.world;
        m_screen.Stop();
        StopMenuLoopSound();
    }
    m_screen.Unload();
    EXPECT_TRUE(IsSoundGroup27Loaded());
}

// While idle, accept by key or pad, Escape (the menu's back) and the codes
// 9 and 10 leave: the outro, then the level results once. Other keys and
// codes do nothing.
TEST_F(KeyPalaceUnlockScreenTest, AcceptBackAndCodes9And10LeaveWhenIdle) {
    struct Case {
        const char* name;
        InputEvent event;  // type 0: the menu event `code`
        int32_t code;
        bool leaves;
    };
    const Case cases[] = {
        {"Space", Key(kKeySpace), 0, true},
        {"Return", Key(kKeyReturn), 0, true},
        {"Escape", Key(kKeyEscape), 0, true},
        {"pad accept", PadButton(kPadAccept), 0, true},
        {"code 3", InputEvent(), 3, true},
        {"code 9", InputEvent(), 9, true},
        {"code 10", InputEvent(), 10, true},
        {"J", Key(kKeyJ), 0, false},
        {"pad other", PadButton(kPadOther), 0, false},
        {"code 5", InputEvent(), 5, false},
    };
    for (const Case& c : cases) {
        Switches().clear();
        StartIdle();
        bool handled = false;
        if (c.event.type == kInputKeyDown)
            handled = m_screen.OnButtonDown(c.event);
        else if (c.event.type == kInputGamepadButtonDown)
            handled = m_screen.OnPadButtonDown(c.event);
        else
            m_screen.OnMenuEvent(c.code);
        if (c.event.type != 0) {
            EXPECT_EQ(handled, c.leaves) << c.name;
        }
        EXPECT_EQ(m_screen.GetState(), c.leaves ? kKeyUnlockOutro : kKeyUnlockIdle) << c.name;
        EXPECT_EQ(m_screen.GetMenu()->IsAnimationPlaying("outro"), c.leaves) << c.name;
        EXPECT_EQ(m_screen.GetMenu()->IsAnimationPlaying("idle"), !c.leaves) << c.name;
        for (int i = 0; i < 40; ++i) m_screen.Update(kStep);
        EXPECT_EQ(Switches().empty(), !c.leaves) << c.name;
        if (c.leaves) {
            EXPECT_EQ(Switches().front(), kMenuLevelResults) << c.name;
        }
        m_screen.Stop();
    }
}

// In the intro and the outro nothing is taken and nothing leaves.
TEST_F(KeyPalaceUnlockScreenTest, NothingIsTakenOutsideTheIdle) {
    Begin();
    ASSERT_EQ(m_screen.GetState(), kKeyUnlockIntro);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyEscape)));
    EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(kPadAccept)));
    m_screen.OnMenuEvent(9);
    EXPECT_EQ(m_screen.GetState(), kKeyUnlockIntro);
    m_screen.Stop();

    StartIdle();
    m_screen.OnButtonDown(Key(kKeyReturn));
    ASSERT_EQ(m_screen.GetState(), kKeyUnlockOutro);
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(kPadAccept)));
    m_screen.OnMenuEvent(10);
    EXPECT_EQ(m_screen.GetState(), kKeyUnlockOutro);
    EXPECT_TRUE(m_screen.GetMenu()->IsAnimationPlaying("outro"));
    m_screen.Update(kStep);
    EXPECT_TRUE(Switches().empty());
}
