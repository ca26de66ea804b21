// The autosave notice on its demo menu: the states from the intro to the
// prompt, which input it takes when, the opening cutscene it loads ahead,
// and the music it stops before it switches. A recording screen stands in
// at the cutscene's id.

#include <gtest/gtest.h>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/SubMenuWidget.h"
#include "game/ui/AutosaveNotificationScreen.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/EmptyScreen.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/ScreenTable.h"
#include "tests/game/ui/StartupScreenKit.h"
#include "tools/mkdata/DemoAutosaveNoticeMenu.h"

using namespace startup_kit;

namespace {

constexpr int kMoveSound = 206;

// Where the notice switches to, and whether the music still ran then.
bool g_musicAtSwitch = false;

class RecordingCutscene : public EmptyScreen {
public:
    RecordingCutscene() : EmptyScreen(kMenuCutscene) {}
    void Load() override { loads.push_back(CutsceneScreen::GetCutscene()); }
    std::vector<int> loads;  // the cutscene number at each load
};

class AutosaveNotificationScreenTest : public StartupScreenTest {
protected:
    std::vector<std::pair<std::string, MenuFileDef>> Menus() const override {
        return {{"Menus/AutosaveNotificationIcon.qzmenu", AutosaveNotificationIconMenu()},
                {"Menus/AutosaveNotification.qzmenu", AutosaveNotificationMenu()}};
    }
    std::vector<std::pair<SoundId, int>> ScreenSounds() const override {
        std::vector<std::pair<SoundId, int>> sounds = {{kMoveSound, -1}};
        for (SoundId track = 183; track <= 192; ++track) sounds.push_back({track, -1});
        return sounds;
    }

    void SetUp() override {
        StartupScreenTest::SetUp();
        m_previous = ReplaceScreen(kMenuCutscene, &m_cutscene);
        SetScreenSwitcher([](MenuId id) {
            Switches().push_back(id);
            g_musicAtSwitch = IsMenuMusicActive();
        });
        CutsceneScreen::SetCutscene(3);
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        if (IsMenuMusicActive()) StopMenuMusic();
        ReplaceScreen(kMenuCutscene, m_previous);
        CutsceneScreen::SetCutscene(0);
        StartupScreenTest::TearDown();
    }

    void Begin() {
        m_screen.Start();
        m_screen.Update(0.0f);
    }
    // Steps until the state is reached (at most 300): the steps taken.
    int StepUntil(AutosaveNoticeState state) {
        int steps = 0;
        while (m_screen.GetState() != state && steps < 300) {
            m_screen.Update(kStep);
            ++steps;
        }
        return steps;
    }
    bool Playing(const char* animation) { return m_screen.GetMenu()->IsAnimationPlaying(animation); }
    Menu* IconMenu() { return static_cast<SubMenuWidget*>(m_screen.GetMenu()->FindWidget("saveIcon"))->nested; }

    AutosaveNotificationScreen m_screen;
    RecordingCutscene m_cutscene;
    MenuScreen* m_previous = nullptr;
};

}  // namespace

// The intro, then idle, and the prompt on the update after; the save icon
// loops all along; the opening is chosen and loading from the start.
TEST_F(AutosaveNotificationScreenTest, ThePromptFollowsTheIdleByOneUpdate) {
    ASSERT_TRUE(m_screen.IsLoaded());
    Begin();
    EXPECT_EQ(m_cutscene.loads, std::vector<int>{0});
    EXPECT_EQ(m_screen.GetState(), kNoticeIntro);
    EXPECT_TRUE(Playing("intro"));
    MenuAnimation* save = IconMenu()->FindAnimation("save");
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(IconMenu()->IsAnimationPlaying(save));
    EXPECT_EQ(save->looping, 1);

    int intro = StepUntil(kNoticeIdle);
    EXPECT_GE(intro, 30);
    EXPECT_LE(intro, 32);
    EXPECT_TRUE(Playing("idle"));
    EXPECT_FALSE(Playing("buttonPrompt"));
    m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetState(), kNoticePrompt);
    EXPECT_TRUE(Playing("buttonPrompt"));
    EXPECT_TRUE(Playing("idle"));
    for (int i = 0; i < 600; ++i) m_screen.Update(kStep);
    EXPECT_EQ(m_screen.GetState(), kNoticePrompt) << "it waits for the player";
    EXPECT_TRUE(IconMenu()->IsAnimationPlaying(save));
    EXPECT_TRUE(Switches().empty());
}

// Before the prompt and in the outro nothing is taken; at the prompt only
// accept leaves, with the move sound; the back key and button reach the
// menu, whose back event the screen ignores.
TEST_F(AutosaveNotificationScreenTest, OnlyAcceptAtThePromptLeaves) {
    struct Case {
        const char* name;
        InputEvent event;
    };
    const Case accepts[] = {
        {"Space", Key(kKeySpace)}, {"Return", Key(kKeyReturn)}, {"pad accept", PadButton(kPadAccept)}};
    for (const Case& accept : accepts) {
        PlayedSounds().clear();
        Begin();
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeySpace))) << accept.name;
        EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(kPadAccept))) << accept.name;
        StepUntil(kNoticePrompt);
        ASSERT_EQ(m_screen.GetState(), kNoticePrompt) << accept.name;

        EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeyEscape))) << accept.name;
        // The menu reads the platform's pads, of which the test has none.
        m_screen.OnPadButtonDown(PadButton(kPadBack));
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyJ))) << accept.name;
        EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(kPadStart))) << accept.name;
        EXPECT_EQ(m_screen.GetState(), kNoticePrompt) << accept.name;
        EXPECT_TRUE(PlayedSounds().empty()) << accept.name;

        const bool taken = accept.event.type == kInputKeyDown ? m_screen.OnButtonDown(accept.event)
                                                              : m_screen.OnPadButtonDown(accept.event);
        EXPECT_TRUE(taken) << accept.name;
        EXPECT_EQ(m_screen.GetState(), kNoticeOutro) << accept.name;
        EXPECT_EQ(PlayedSounds(), std::vector<int>{kMoveSound}) << accept.name;
        EXPECT_TRUE(Playing("outro")) << accept.name;
        EXPECT_FALSE(Playing("idle")) << accept.name;
        EXPECT_FALSE(m_screen.OnButtonDown(Key(kKeyReturn))) << accept.name;
        EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(kPadAccept))) << accept.name;
        EXPECT_EQ(PlayedSounds().size(), 1u) << accept.name;
        m_screen.Stop();
    }
}

// The outro ends: the front-end music is stopped, then the cutscene asked for.
TEST_F(AutosaveNotificationScreenTest, TheMusicStopsBeforeTheSwitchToTheCutscene) {
    StartMenuMusic();
    ASSERT_TRUE(IsMenuMusicActive());
    Begin();
    StepUntil(kNoticePrompt);
    m_screen.OnButtonDown(Key(kKeyReturn));
    int outro = 0;
    while (Switches().empty() && outro < 300) {
        m_screen.Update(kStep);
        ++outro;
    }
    EXPECT_GE(outro, 30);
    EXPECT_LE(outro, 32);
    ASSERT_FALSE(Switches().empty());
    EXPECT_EQ(Switches().front(), kMenuCutscene);
    EXPECT_FALSE(g_musicAtSwitch);
    EXPECT_FALSE(IsMenuMusicActive());
}
