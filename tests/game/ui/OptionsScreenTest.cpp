// The options screen on its demo file (images made groups, so that it needs
// no renderer) with the sound manager, the menu music and a front-end beat
// clock driven by hand: the buttons' sounds and actions, page changes on
// the next beat, the how-to-play sub-pages, the way back from a sub-page and
// from a pushed screen, and the input gates.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "game/sound/SoundId.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/ScreenSwitch.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/game/sound/SoundManagerFixture.h"
#include "tests/game/zavuzi/PlayerInputTestSupport.h"
#include "tools/mkdata/DemoOptionsMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr int kAccept = 204;
constexpr int kBack = 205;
constexpr int kMove = 206;
constexpr int kTurn = kOptionsPageTurnSound;
constexpr uint32_t kKeySpace = 32;
constexpr uint32_t kKeyQ = 'Q';
constexpr uint32_t kKeyE = 'E';

std::vector<std::string> g_calls;
std::vector<int> g_sounds;  // sound ids played
MenuId g_previous = kMenuNone;

void Record(const std::string& call) { g_calls.push_back(call); }
std::string Calls() {
    std::string out;
    for (const std::string& call : g_calls) out += (out.empty() ? "" : " ") + call;
    return out;
}

MenuFileDef WithoutImages(MenuFileDef def) {
    def.materials.clear();
    for (MenuWidgetDef& widget : def.widgets)
        if (widget.type == kWidgetImage) widget.type = kWidgetGroup;
    return def;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

class OptionsScreenTest : public SoundManagerTest {
protected:
    AudioProjectDef Project() const override {
        AudioProjectDef project = ManagerProject();
        for (SoundId sound : {183, 184, 185, 186, 187, 188, 189, 190, 191, 192})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 2000, 1, 2});
        for (SoundId sound : {kTurn, kAccept, kBack, kMove})
            project.events.push_back({SoundIdToEvent(sound), "menu", -1, 200, 4, 1});
        return project;
    }

    void SetUp() override {
        m_temp.WriteFile("data/Menus/Options.qzmenu", MenuBytes(WithoutImages(OptionsMenu())));
        SoundManagerTest::SetUp();
        AnimResource::RegisterType();
        InitMenuSystem();
        SetKeyboardInputActive(true);
        g_calls.clear();
        g_sounds.clear();
        g_previous = kMenuMainMenu;
        SetScreenPusher([](MenuId id) { Record("push " + std::to_string(id)); });
        SetScreenPopper([] { Record("pop"); });
        SetPreviousScreenSource([] { return g_previous; });
        SoundManager::SetPlayObserver([](const SoundPlayRequest& request) {
            for (int sound : {kTurn, kAccept, kBack, kMove})
                if (request.eventIndex == SoundIdToEvent(sound)) g_sounds.push_back(sound);
        });
        m_frontEnd.SetTempo(160.0f, 4.0f);
        m_frontEnd.Start();
        SoundManager::SetMenuBeatClock(&m_frontEnd);
        m_screen.Load();
        PumpLoads();
    }
    void TearDown() override {
        m_screen.Stop();
        m_screen.Unload();
        if (IsMenuMusicActive()) StopMenuMusic();
        UnloadMenuSounds();
        SoundManager::SetMenuBeatClock(nullptr);
        SoundManager::SetPlayObserver(nullptr);
        SetScreenPusher(nullptr);
        SetScreenPopper(nullptr);
        SetPreviousScreenSource(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        SoundManagerTest::TearDown();
    }

    // Screen steps alone: the beat clock stands still.
    void Steps(int count) {
        for (int i = 0; i < count; ++i) m_screen.Update(kStep);
    }
    // Frames as the game runs them: the clock, then a step.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            m_frontEnd.Update(kStep);
            m_screen.Update(kStep);
        }
    }
    // Steps until the state is reached, at most two seconds.
    void StepUntil(OptionsState state) {
        for (int i = 0; i < 120 && m_screen.GetState() != state; ++i) m_screen.Update(kStep);
        ASSERT_EQ(m_screen.GetState(), state);
    }
    // Frames until the page is active.
    void FramesUntilActive(OptionsPage page) {
        for (int i = 0; i < 240 && !(m_screen.GetPage() == page && m_screen.GetState() == kOptionsActive); ++i)
            Frames(1);
        ASSERT_EQ(m_screen.GetPage(), page);
        ASSERT_EQ(m_screen.GetState(), kOptionsActive);
        g_sounds.clear();
        g_calls.clear();
    }
    void StartActive() {
        m_screen.Start();
        StepUntil(kOptionsActive);
        g_sounds.clear();
        g_calls.clear();
    }
    // From the options page to another through its button.
    void OpenPage(int32_t code, OptionsPage page) {
        m_screen.OnEvent(code, nullptr);
        FramesUntilActive(page);
    }
    Menu& TheMenu() { return *m_screen.GetMenu(); }
    bool Visible(const char* name) { return !TheMenu().FindWidget(name)->IsHidden(); }
    bool Playing(const char* name) { return TheMenu().IsAnimationPlaying(name); }
    std::string Shown(const char* name) { return AsTextWidget(TheMenu().FindWidget(name))->GetText(); }
    // The how-to-play pictures shown, as "1a 1b".
    std::string HowToShown() {
        std::string out;
        for (int n = 1; n <= 4; ++n)
            for (const char* part : {"a", "b"}) {
                std::string name = "howto" + std::to_string(n) + part;
                if (Visible(name.c_str())) out += (out.empty() ? "" : " ") + name.substr(5);
            }
        return out;
    }
    std::string Highlights() {
        std::string out;
        for (const char* entry : {"HowToPlay", "Controls", "Settings", "Credits", "Back"})
            if (Visible(("select" + std::string(entry)).c_str())) out += (out.empty() ? "" : " ") + std::string(entry);
        return out;
    }

    BeatClock m_frontEnd;
    OptionsScreen m_screen;
};

// Each button code of the options page: its sounds at once, its pending
// action, and what follows the outro.
TEST_F(OptionsScreenTest, ButtonCodesOfTheOptionsPage) {
    struct Case {
        int32_t code;
        std::vector<int> sounds;
        OptionsAction action;
        const char* calls;  // once the outro has ended
        OptionsState after;
    };
    const Case cases[] = {
        {kOptionsHowToPlay, {kAccept}, kOptionsToHowToPlay, "", kOptionsWaitingForBeat},
        {kOptionsControls, {kAccept}, kOptionsToControls, "", kOptionsWaitingForBeat},
        // Pushed once; should the push not be carried out, the page comes back on a beat.
        {kOptionsSettings, {kAccept}, kOptionsToSettings, "push 13", kOptionsWaitingForBeat},
        {kOptionsCredits, {kAccept}, kOptionsToCredits, "push 10", kOptionsWaitingForBeat},
        {kMenuEventBack, {}, kOptionsLeave, "pop", kOptionsOutro},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        StartActive();
        m_screen.OnEvent(c.code, nullptr);
        EXPECT_EQ(g_sounds, c.sounds);
        EXPECT_EQ(m_screen.GetPendingAction(), c.action);
        EXPECT_EQ(m_screen.GetState(), kOptionsOutro);
        EXPECT_TRUE(Playing("outroOptions"));
        EXPECT_FALSE(Playing("idleOptions"));
        if (c.code == kOptionsCredits) {
            EXPECT_EQ(GetMenuMusic().GetState(), kMenuMusicFadingOut) << "the music fades at once";
        }
        Steps(5);
        EXPECT_EQ(Calls(), "") << "during the outro";
        Steps(20);
        // The pop is asked for on every step until it is carried out.
        EXPECT_EQ(g_calls.empty() ? "" : g_calls.front(), c.calls);
        for (const std::string& call : g_calls) EXPECT_EQ(call, g_calls.front());
        if (c.action != kOptionsLeave) {
            EXPECT_LE(g_calls.size(), 1u);
        }
        EXPECT_EQ(m_screen.GetState(), c.after);
        EXPECT_EQ(m_screen.GetPage(), kOptionsPageOptions) << "the page waits for the beat";
        if (c.code == kOptionsCredits) {
            EXPECT_FALSE(IsMenuMusicActive()) << "stopped before the credits";
        }
        m_screen.Stop();
    }

    // Codes the page does not know change nothing.
    StartActive();
    m_screen.OnEvent(12, nullptr);
    EXPECT_EQ(m_screen.GetState(), kOptionsActive);
    EXPECT_TRUE(g_sounds.empty());
}

// The next page's intro starts on the first beat after the outro has
// ended, not before; an outro ending just after a beat waits almost a
// whole beat.
TEST_F(OptionsScreenTest, APageIntroStartsOnTheNextBeat) {
    StartActive();
    // Just after a beat.
    for (int i = 0; i < 60 && m_frontEnd.GetUpdatesSinceBeat() != 0; ++i) m_frontEnd.Update(kStep);
    ASSERT_EQ(m_frontEnd.GetUpdatesSinceBeat(), 0u);
    m_screen.OnEvent(kOptionsControls, nullptr);
    StepUntil(kOptionsWaitingForBeat);
    const uint32_t beats = m_frontEnd.GetTotalBeats();
    int frames = 0;
    while (m_frontEnd.GetTotalBeats() == beats && frames < 60) {
        EXPECT_EQ(m_screen.GetPage(), kOptionsPageOptions) << "before the beat, frame " << frames;
        EXPECT_EQ(m_screen.GetState(), kOptionsWaitingForBeat);
        Frames(1);
        ++frames;
    }
    EXPECT_EQ(m_screen.GetPage(), kOptionsPageControls) << "on the beat";
    EXPECT_TRUE(Playing("introControls"));
    // 0.375 s at 160 BPM: the beat due 22 or 23 steps after the last.
    EXPECT_GE(frames, 21);
    EXPECT_LE(frames, 23);

    // The how-to-play page opens on its first sub-page.
    StepUntil(kOptionsActive);
    EXPECT_TRUE(Playing("idleControls"));
    m_screen.OnButtonDown(Key(kMenuKeyEscape));
    FramesUntilActive(kOptionsPageOptions);
    OpenPage(kOptionsHowToPlay, kOptionsPageHowToPlay);
    EXPECT_EQ(m_screen.GetHowToPage(), 1);
    EXPECT_EQ(HowToShown(), "1a 1b");
    EXPECT_EQ(Shown("pageNumber"), "1");
}

// The sub-pages wrap both ways, each turn with its sound and the page
// number; Q and E are the menu's own on the other pages.
TEST_F(OptionsScreenTest, HowToSubPagesWrapBothWays) {
    StartActive();
    OpenPage(kOptionsHowToPlay, kOptionsPageHowToPlay);
    struct Turn {
        uint32_t key;
        int page;
    };
    const Turn turns[] = {{kKeyE, 2}, {kKeyE, 3}, {kKeyE, 4}, {kKeyE, 1}, {kKeyQ, 4},
                          {kKeyQ, 3}, {kKeyQ, 2}, {kKeyQ, 1}, {kKeyQ, 4}};
    for (const Turn& turn : turns) {
        g_sounds.clear();
        EXPECT_TRUE(m_screen.OnButtonDown(Key(turn.key)));
        EXPECT_EQ(m_screen.GetHowToPage(), turn.page);
        std::string n = std::to_string(turn.page);
        EXPECT_EQ(HowToShown(), n + "a " + n + "b");
        EXPECT_EQ(Shown("pageNumber"), n);
        EXPECT_EQ(g_sounds, std::vector<int>{kTurn});
    }

    // On the options and controls pages the keys turn nothing.
    m_screen.OnButtonDown(Key(kMenuKeyEscape));
    FramesUntilActive(kOptionsPageOptions);
    for (OptionsPage page : {kOptionsPageOptions, kOptionsPageControls}) {
        if (page == kOptionsPageControls) OpenPage(kOptionsControls, kOptionsPageControls);
        for (uint32_t key : {kKeyQ, kKeyE}) {
            EXPECT_FALSE(m_screen.OnButtonDown(Key(key))) << "the menu does not take it";
            EXPECT_EQ(m_screen.GetHowToPage(), 4);
        }
        EXPECT_TRUE(g_sounds.empty());
    }
}

// Back on a sub-page: the back sound, the page's outro, and on the next
// beat the options page with "introQuick", the focus reset and the
// how-to-play highlight; back on the options page pops the screen.
TEST_F(OptionsScreenTest, BackReturnsToTheOptionsPage) {
    StartActive();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_EQ(Highlights(), "Controls");
    EXPECT_EQ(g_sounds, std::vector<int>{kMove});
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsToControls);
    EXPECT_EQ(g_sounds, std::vector<int>{kAccept});
    FramesUntilActive(kOptionsPageControls);

    // The options page's buttons do nothing here; the focus moves unseen.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_EQ(m_screen.GetState(), kOptionsActive);
    EXPECT_EQ(Highlights(), "Controls");
    EXPECT_TRUE(g_sounds.empty());

    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(g_sounds, std::vector<int>{kBack});
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsToOptionsPage);
    EXPECT_TRUE(Playing("outroControls"));
    StepUntil(kOptionsWaitingForBeat);
    for (int i = 0; i < 30 && m_screen.GetState() == kOptionsWaitingForBeat; ++i) Frames(1);
    EXPECT_EQ(m_screen.GetPage(), kOptionsPageOptions);
    EXPECT_TRUE(Playing("introQuick"));
    EXPECT_FALSE(Playing("introOptions"));
    EXPECT_STREQ(TheMenu().GetFocus()->name, "HowToPlay");
    EXPECT_EQ(Highlights(), "HowToPlay");
    StepUntil(kOptionsActive);
    EXPECT_EQ(Calls(), "");

    // The menu's own back event acts the same on a sub-page.
    OpenPage(kOptionsHowToPlay, kOptionsPageHowToPlay);
    m_screen.OnEvent(kMenuEventBack, nullptr);
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsToOptionsPage);
    FramesUntilActive(kOptionsPageOptions);

    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(g_sounds, std::vector<int>{kBack});
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsLeave);
    Steps(20);
    ASSERT_FALSE(g_calls.empty());
    EXPECT_EQ(g_calls.front(), "pop");
}

// Coming back after a pop: "introQuick" when the settings or the credits
// screen was popped, else "introOptions"; the options music either way.
TEST_F(OptionsScreenTest, TheIntroDependsOnThePreviousScreen) {
    struct Case {
        MenuId previous;
        const char* intro;
    };
    const Case cases[] = {
        {kMenuSettings, "introQuick"}, {kMenuCredits, "introQuick"}, {kMenuMainMenu, "introOptions"},
        {kMenuGame, "introOptions"},   {kMenuNone, "introOptions"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.previous);
        g_previous = c.previous;
        m_screen.OnResumed();
        EXPECT_TRUE(Playing(c.intro));
        EXPECT_EQ(m_screen.GetState(), kOptionsIntro);
        EXPECT_EQ(m_screen.GetPage(), kOptionsPageOptions);
        EXPECT_EQ(Highlights(), "HowToPlay");
        EXPECT_TRUE(IsMenuMusicActive());
        EXPECT_EQ(GetMenuMusic().GetCurrent(), GetMenuMusic().FindTrack(184));
        m_screen.OnCovered();
        EXPECT_EQ(m_screen.GetMenu(), nullptr);
    }
}

// Nothing is taken during an intro, an outro or the wait for the beat; a
// stopped screen hears no beats.
TEST_F(OptionsScreenTest, InputOnlyWhileActive) {
    m_screen.Start();
    auto refused = [&](const char* when) {
        for (uint32_t key : {kMenuKeyReturn, kMenuKeyDown, kMenuKeyEscape, kKeyE})
            EXPECT_FALSE(m_screen.OnButtonDown(Key(key))) << when << ", key " << key;
        InputEvent pad = {};
        pad.type = kInputGamepadButtonDown;
        EXPECT_FALSE(m_screen.OnPadButtonDown(pad)) << when;
        OptionsAction pending = m_screen.GetPendingAction();
        m_screen.OnEvent(kOptionsSettings, nullptr);
        EXPECT_EQ(m_screen.GetPendingAction(), pending) << when;
        EXPECT_TRUE(g_sounds.empty()) << when;
    };
    g_sounds.clear();
    refused("intro");
    StepUntil(kOptionsActive);
    m_screen.OnEvent(kOptionsHowToPlay, nullptr);
    g_sounds.clear();
    refused("outro");
    StepUntil(kOptionsWaitingForBeat);
    refused("waiting");
    m_screen.Stop();

    // A stopped screen has left the clock: one gone since is never called
    // (the sanitizer build sees a call).
    {
        OptionsScreen other;
        other.Load();
        PumpLoads();
        other.Start();
        other.Stop();
        other.Unload();
    }
    Frames(60);
}

// The pad: section previous and next turn the sub-pages, back leaves the
// page, accept reaches the menu's buttons.
TEST_F(OptionsScreenTest, PadButtonsDoWhatTheirKeysDo) {
    FakeGamepads pads;
    ConfigureGamepad(pads.Connect(0, kGamepadLayoutXbox));
    SetGamepadAccess(&pads);
    auto pad = [&](int32_t action) {
        InputEvent event = {};
        event.type = kInputGamepadButtonDown;
        event.gamepad = 0;
        event.button = -1;
        for (int button = 0; button < kGamepadButtonCount; ++button)
            if (pads.pads[0].buttons[button].action == action) event.button = button;
        EXPECT_GE(event.button, 0) << "no button for action " << action;
        return event;
    };
    StartActive();
    EXPECT_FALSE(m_screen.OnPadButtonDown(pad(kPadActionSectionNext))) << "the menu's own on the options page";
    OpenPage(kOptionsHowToPlay, kOptionsPageHowToPlay);
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionSectionPrev)));
    EXPECT_EQ(m_screen.GetHowToPage(), 4);
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionSectionNext)));
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionSectionNext)));
    EXPECT_EQ(m_screen.GetHowToPage(), 2);
    EXPECT_EQ(Shown("pageNumber"), "2");
    EXPECT_EQ(g_sounds, (std::vector<int>{kTurn, kTurn, kTurn}));
    // The other pair pages nothing here.
    EXPECT_FALSE(m_screen.OnPadButtonDown(pad(kPadActionPageNext)));
    EXPECT_EQ(m_screen.GetHowToPage(), 2);
    g_sounds.clear();
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionBack)));
    EXPECT_EQ(g_sounds, std::vector<int>{kBack});
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsToOptionsPage);
    FramesUntilActive(kOptionsPageOptions);
    EXPECT_TRUE(m_screen.OnPadButtonDown(pad(kPadActionBack)));
    EXPECT_EQ(m_screen.GetPendingAction(), kOptionsLeave);
    SetGamepadAccess(nullptr);
}

}  // namespace
