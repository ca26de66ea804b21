// The pause overlay inside the in-game screen, on the demo pause menu (and
// the demo retro HUD), with stand-ins for the level's challenge, sounds,
// players and screen stack; fixed steps of 1/60 s, each drawn so that the
// screen's fade reaches its end as in the main loop.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuAnimation.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/sound/SoundCue.h"
#include "game/ui/GameScreen.h"
#include "game/ui/GameScreenServices.h"
#include "game/ui/PauseMenu.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "tests/game/ui/HudTestKit.h"
#include "tools/mkdata/DemoHudMenus.h"
#include "tools/mkdata/DemoPauseMenu.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr uint32_t kKeySpace = 32;

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

// The event comes from gamepad 0, the one device for which OnePad returns a pad. Disconnect events
// pass -1 as the button because no button is involved.
InputEvent Pad(int button, int type = kInputGamepadButtonDown) {
    InputEvent event = {};
    event.type = type;
    event.button = button;
    event.gamepad = 0;
    return event;
}

// One pad: button 0 accepts, 1 goes back, 4 and 5 are up and down.
class OnePad : public GamepadAccess {
public:
    OnePad() {
        pad.connected = 1;
        // Gives each button a known action first, so that a button not mapped below does nothing.
        for (GamepadButton& button : pad.buttons) button.action = kPadActionNone;
        pad.buttons[0].action = kPadActionAccept;
        pad.buttons[1].action = kPadActionBack;
        pad.buttons[4].action = kPadActionUp;
        pad.buttons[5].action = kPadActionDown;
    }
    Gamepad* GetGamepad(int device) override { return device == 0 ? &pad : nullptr; }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pad;
};

// The level around the screen: a world and level, player 0, and the calls
// that show whether the game steps and how a restart goes.
class StandInGame : public GameScreenServices {
public:
    int world = 0;
    int level = 3;
    bool playerFinished = false;
    bool focusLost = false;
    // Kept in call order: some tests compare the whole list to prove the sequence, others use
    // Count for a single call.
    std::vector<std::string> calls;

    int GetWorld() override { return world; }
    bool IsFocusLost() override { return focusLost; }
    int GetLevel() override { return level; }
    bool IsPlayerFinished() override { return playerFinished; }
    void StepChallenge(float) override { calls.push_back("StepChallenge"); }
    // The flag goes into the text so that a restart can be told from the start of a visit; the two
    // numbers are not recorded.
    void ResetPlayers(float, float, bool restart) override {
        calls.push_back(restart ? "ResetPlayers restart" : "ResetPlayers start");
    }
    void RestartHud() override { calls.push_back("RestartHud"); }
    void RestartLevelMusic() override { calls.push_back("RestartLevelMusic"); }
    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
};

// The overlay's side of the game: what it reads and what it asks for.
class StandInPause : public PauseMenuServices {
public:
    int world = 0;
    int level = 3;
    std::string levelName = "Sunny Steps";
    // Player 0 alone by default. The flags keep their values between visits, so a test with
    // several cases has to set them again for each.
    bool active[4] = {true, false, false, false};
    bool finished[4] = {false, false, false, false};
    bool pausePressed[4] = {false, false, false, false};
    bool backPressed = false;
    bool keyboard = true;
    int32_t gold = 3;
    int32_t goldTotal = 12;
    int32_t score = 1234567;
    uint32_t modeLevel = 0;
    int32_t keys = 0;
    int32_t keyTotal = 0;
    int32_t treasure = 0;
    bool hasTreasure = false;
    // True by default because a pause press is refused while this is false.
    bool bossDone = true;
    bool popupBlocking = false;
    bool soundsLast = false;  // cues keep playing until they are cleared
    // Borrowed from m_retro; it must be cleared before that menu is destroyed.
    Menu* retroHud = nullptr;

    std::vector<std::string> calls;  // everything but the sounds
    std::vector<int> sounds;
    std::set<SoundCue*> playing;

    // Leaves playing alone, so a cue started before the clear still counts as playing when
    // soundsLast is set.
    void Clear() {
        calls.clear();
        sounds.clear();
    }

    MenuResource* LoadMenuResource() override { return MenuResource::Load(kPauseMenuFile); }
    int GetWorld() override { return world; }
    int GetLevel() override { return level; }
    const char* GetLevelName() override { return levelName.c_str(); }
    bool IsPlayerActive(int player) override { return active[player]; }
    bool IsPlayerFinished(int player) override { return finished[player]; }
    bool WasPausePressed(int player) override { return pausePressed[player]; }
    bool WasBackPressed(int player) override { return player == 0 && backPressed; }
    void StopRumble(int player) override { calls.push_back("StopRumble " + std::to_string(player)); }
    bool IsKeyboardInputActive() override { return keyboard; }
    int32_t GetGold() override { return gold; }
    int32_t GetGoldTotal() override { return goldTotal; }
    int32_t GetScore() override { return score; }
    uint32_t GetModeLevel() override { return modeLevel; }
    int32_t GetKeys() override { return keys; }
    int32_t GetKeyTotal() override { return keyTotal; }
    int32_t GetTreasureIndex() override { return treasure; }
    bool HasTreasure() override { return hasTreasure; }
    SoundCue* PlaySound(int soundId) override {
        sounds.push_back(soundId);
        // The address of a cue is what tells one sound from another here. The 16 cues are handed
        // out in turn, and the seventeenth sound gets the first cue again.
        SoundCue* cue = &m_cues[m_nextCue++ % 16];
        if (soundsLast) playing.insert(cue);
        return cue;
    }
    bool IsCuePlaying(SoundCue* cue) override { return playing.count(cue) != 0; }
    void PauseAllSounds() override { calls.push_back("PauseAllSounds"); }
    void ResumeAllSounds() override { calls.push_back("ResumeAllSounds"); }
    bool IsBossDone() override { return bossDone; }
    void PauseChallenge() override { calls.push_back("PauseChallenge"); }
    void ResumeChallenge() override { calls.push_back("ResumeChallenge"); }
    bool IsErrorPopupBlocking() override { return popupBlocking; }
    // Screen ids are logged as plain numbers, which is why the tests compare texts such as
    // "SwitchTo 5" and "Push 11". Nothing is really switched, so the test has to play the screen
    // stack's part itself.
    void SwitchTo(MenuId id) override { calls.push_back("SwitchTo " + std::to_string(id)); }
    void Push(MenuId id) override { calls.push_back("Push " + std::to_string(id)); }
    void AddQuitTime() override { calls.push_back("AddQuitTime"); }
    Menu* GetRetroHudMenu() override { return retroHud; }
    void ScaleRetroHud(Menu*) override { calls.push_back("ScaleRetroHud"); }

private:
    SoundCue m_cues[16];
    int m_nextCue = 0;
};

class PauseMenuTest : public testing::Test {
protected:
    void SetUp() override {
        // The menu file has to be in place before a visit loads it, and both sets of services are
        // connected before Init runs.
        m_dir = std::make_unique<MenuDataDir>(
            std::vector<std::pair<std::string, MenuFileDef>>{{kPauseMenuFile, WithoutMaterials(DemoPauseMenu())}});
        m_screen.SetServices(&m_game);
        Pause().SetServices(&m_pause);
        m_screen.Init();
    }
    void TearDown() override {
        // The visit ends first, while the services and the menu data are still there for Stop and
        // Unload. The retro pointer is cleared before its menu is freed, and the services are
        // disconnected after Shutdown.
        Leave();
        m_screen.Shutdown();
        m_pause.retroHud = nullptr;
        m_retro.reset();
        SetGamepadAccess(nullptr);
        m_screen.SetServices(nullptr);
        Pause().SetServices(nullptr);
        m_dir.reset();
    }

    PauseMenu& Pause() { return m_screen.GetPauseMenu(); }
    // Null while the overlay is closed in an ordinary world, and the retro HUD's menu while it is
    // open in a retro one.
    Menu* Shown() { return Pause().GetMenu(); }

    // A visit to world, level as the screen stack makes it.
    void Visit(int world = 0, int level = 3) {
        m_game.world = m_pause.world = world;
        m_game.level = m_pause.level = level;
        m_screen.Load();
        // Completes the loads begun by Load before Start makes use of them.
        m_dir->Pump();
        m_screen.Start();
        // One update of no length settles the screen without moving fades or animations on in
        // time.
        m_screen.Update(0.0f);
        m_screen.PostUpdate(0.0f);
        m_visiting = true;
    }
    void Leave() {
        // Lets TearDown call this after a test that has already left or never made a visit.
        if (!m_visiting) return;
        m_screen.Stop();
        m_screen.Unload();
        m_visiting = false;
    }
    void Steps(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_screen.Update(kStep);
            m_screen.PostUpdate(kStep);
            m_screen.RenderOverlay(false);
        }
    }
    // Steps until the overlay is in that state; the steps, or -1 after limit.
    int StepsTo(int32_t state, int limit = 200) {
        // The state is looked at before each step, so 0 means it was already reached. Callers that
        // expect a change therefore ask for more than 0, which rules out both that case and the
        // -1. With the default limit the state may be reached after 200 steps at the latest.
        for (int i = 0; i <= limit; ++i) {
            if (Pause().GetState() == state) return i;
            Steps();
        }
        return -1;
    }
    void FadeIn() {
        for (int i = 0; i < 100 && m_screen.GetFade().GetMode() != kFadeSteady; ++i) Steps();
        // A failed ASSERT returns from this helper alone; the calling test goes on with its next
        // line.
        ASSERT_EQ(m_screen.GetFade().GetMode(), kFadeSteady);
    }
    // One step with these players' pause pressed.
    void PressPause(std::vector<int> players) {
        // The flags are up for exactly one step, like a single press. All the players are raised
        // before that step, so the order of the list makes no difference.
        for (int p : players) m_pause.pausePressed[p] = true;
        Steps();
        for (bool& pressed : m_pause.pausePressed) pressed = false;
    }
    // Into the open state from a playing level.
    void OpenFully() {
        // A press during the fade-in would be refused, so the fade has to end first. Player 0 must
        // be active and the boss done for the press to open the overlay.
        FadeIn();
        PressPause({0});
        ASSERT_GT(StepsTo(kPauseOpen), 0);
        m_pause.Clear();
        m_game.calls.clear();
    }
    // Moves the focus down to the button of that name and accepts it.
    void Choose(const char* button) {
        // The menu has five buttons and opens with the focus on resume, so five moves are enough
        // to reach any of them.
        for (int i = 0; i < 5 && std::string(Shown()->GetFocus()->name) != button; ++i)
            m_screen.OnButtonDown(Key(kMenuKeyDown));
        ASSERT_EQ(std::string(Shown()->GetFocus()->name), button);
        // Moving the focus plays a sound, so the logs are emptied after the moves and hold just
        // what the accept causes.
        m_pause.Clear();
        EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
    }
    bool Visible(const char* element) {
        Widget* widget = Shown()->FindWidget(element);
        // A missing widget fails the test and then counts as not visible, so one wrong name does
        // not end in a null access.
        EXPECT_NE(widget, nullptr) << element;
        return widget != nullptr && !widget->IsHidden();
    }
    std::string Text(const char* element) {
        auto* text = static_cast<TextWidget*>(Shown()->FindWidget(element));
        EXPECT_NE(text, nullptr) << element;
        return text != nullptr && text->GetText() != nullptr ? text->GetText() : "";
    }

    std::unique_ptr<MenuDataDir> m_dir;
    std::unique_ptr<BuiltMenu> m_retro;
    OnePad m_pads;
    StandInGame m_game;
    StandInPause m_pause;
    GameScreen m_screen;
    bool m_visiting = false;
};

}  // namespace

TEST_F(PauseMenuTest, TheFirstActivePlayerWhoPressedPauseOpensItWhenItCanElseTheRefusalPlays) {
    struct Case {
        const char* label;
        bool fadedIn;
        bool bossDone;
        bool retroBusy;
        std::vector<int> active;
        std::vector<int> finished;
        std::vector<int> pressed;
        // The fields before this one set up the case; opens and sounds are the expected result. A
        // refused press gives the denied sound, while a press that belongs to no active player
        // gives no sound at all.
        bool opens;
        std::vector<int> sounds;
    };
    const Case cases[] = {
        {"player 0 while playing", true, true, false, {0}, {}, {0}, true, {kPauseSound}},
        {"during the level's fade-in", false, true, false, {0}, {}, {0}, false, {kPauseDeniedSound}},
        {"while the boss fights", true, false, false, {0}, {}, {0}, false, {kPauseDeniedSound}},
        {"player 0 past the level end", true, true, false, {0}, {0}, {0}, false, {kPauseDeniedSound}},
        {"player 2 alone", true, true, false, {0, 2}, {}, {2}, true, {kPauseSound}},
        {"an inactive player's press", true, true, false, {0}, {}, {1}, false, {}},
        // Only the first active player found counts: player 2 could open it.
        {"players 1 and 2, the first finished", true, true, false, {0, 1, 2}, {1}, {1, 2}, false, {kPauseDeniedSound}},
        {"players 1 and 3 together", true, true, false, {0, 1, 3}, {}, {3, 1}, true, {kPauseSound}},
        // Last: the transition leaves the screen on its way to the retro level.
        {"during the retro transition", true, true, true, {0}, {}, {0}, false, {kPauseDeniedSound}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (int p = 0; p < 4; ++p) {
            m_pause.active[p] = false;
            m_pause.finished[p] = false;
        }
        for (int p : c.active) m_pause.active[p] = true;
        for (int p : c.finished) m_pause.finished[p] = true;
        m_pause.bossDone = c.bossDone;
        Visit();
        if (c.fadedIn) FadeIn();
        if (c.retroBusy) m_screen.StartRetroTransition(5, 2);
        // Starting the visit and fading in may have logged calls of their own; from here on just
        // the press is recorded.
        m_pause.Clear();
        m_game.calls.clear();
        PressPause(c.pressed);
        EXPECT_EQ(m_screen.IsPauseOpen(), c.opens);
        EXPECT_EQ(m_pause.sounds, c.sounds);
        if (c.opens) {
            // Rumble stops on every active player, then the sounds and the challenge pause.
            std::vector<std::string> freeze;
            for (int p : c.active) freeze.push_back("StopRumble " + std::to_string(p));
            freeze.push_back("PauseAllSounds");
            freeze.push_back("PauseChallenge");
            EXPECT_EQ(m_pause.calls, freeze);
            EXPECT_EQ(Pause().GetState(), kPauseIntro);
            EXPECT_FALSE(m_screen.IsGameRunning());
            // Forgets the step that opened the overlay. The 30 steps that follow are half a
            // second, long enough to pass from the intro into the open state, and the level must
            // not move in either.
            m_game.calls.clear();
            Steps(30);
            EXPECT_EQ(m_game.Count("StepChallenge"), 0) << "the level stands still";
        } else {
            EXPECT_TRUE(m_pause.calls.empty());
        }
        Leave();
    }
}

TEST_F(PauseMenuTest, AnErrorPopupOpensItAnySleepOpensItQuicklyAndAFocusLossWaitsForTheOutro) {
    // The popup takes the input even while the level fades in.
    Visit();
    m_pause.popupBlocking = true;
    Steps();
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseSound});
    EXPECT_TRUE(Shown()->IsAnimationPlaying("Intro"));
    // Left on, the popup would open the overlay again as soon as the next visit took a step.
    m_pause.popupBlocking = false;
    Leave();

    // A sleep opens it with the intro skipped and no sound.
    Visit();
    FadeIn();
    m_pause.Clear();
    m_screen.PauseOnSleep();
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    EXPECT_TRUE(m_pause.sounds.empty());
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"StopRumble 0", "PauseAllSounds", "PauseChallenge"}));
    EXPECT_TRUE(Shown()->FindAnimation("introQuick")->IsStopped()) << "already at its end";
    // With the quick intro already at its end, a single step is enough to find that out and open.
    // An intro that really played would take several.
    EXPECT_EQ(StepsTo(kPauseOpen), 1);

    // A sleep while the outro plays reopens it at once; one while it is open does nothing.
    m_screen.PauseOnSleep();
    EXPECT_EQ(Pause().GetState(), kPauseOpen);
    // Escape is used here to bring the overlay from open into its outro, the state in which the
    // next sleep has to catch it.
    m_screen.OnButtonDown(Key(kMenuKeyEscape));
    EXPECT_EQ(Pause().GetState(), kPauseOutro);
    m_screen.PauseOnSleep();
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    EXPECT_EQ(StepsTo(kPauseOpen), 1);

    // A focus loss while the outro plays lets it finish; the screen's
    // focus check then opens the overlay again with its intro.
    m_screen.OnButtonDown(Key(kMenuKeyEscape));
    m_screen.PauseOnFocusLost();
    // The event and the lasting condition are separate: PauseOnFocusLost arrives once, while this
    // flag stays true and is still there for the screen to find after the outro.
    m_game.focusLost = true;
    EXPECT_EQ(Pause().GetState(), kPauseOutro);
    m_pause.Clear();
    EXPECT_GE(StepsTo(kPauseClosed), 12);
    // StepsTo stops at the step that closes the overlay, so the list shows the game resumed before
    // the next step pauses it again.
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"ResumeAllSounds", "ResumeChallenge"}));
    Steps();
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    EXPECT_TRUE(Shown()->IsAnimationPlaying("Intro"));
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseSound});
}

TEST_F(PauseMenuTest, EachBuildShowsTheLevelAndPlayerZerosRun) {
    struct Case {
        const char* label;
        int level;
        // The overlay shows one plus fewer than this number, and none at 0: 1 gives 0, 2 gives 1,
        // 5 gives 4.
        uint32_t modeLevel;
        int32_t keyTotal, keys, treasure;
        bool hasTreasure;
        int pluses;  // of plus1..plus4 shown
        // The empty icon shows where the level has a key or a treasure, and the full one joins it
        // once that is held, so a held key shows both. Where keyTotal or treasure is 0 neither
        // icon shows, even if the run counts one as held.
        bool keyEmpty, keyFull, coinEmpty, coinFull, boss;
    };
    const Case cases[] = {
        {"no mode, no key, no treasure", 3, 0, 0, 0, 0, false, 0, false, false, false, false, false},
        {"Hyper: no plus yet", 3, 1, 1, 0, 2, false, 0, true, false, true, false, false},
        {"Mega: one plus, the key held", 3, 2, 1, 1, 2, false, 1, true, true, true, false, false},
        {"Extra: four pluses, the treasure held", 3, 5, 0, 0, 2, true, 4, false, false, true, true, false},
        {"a key counted where the level has none", 3, 3, 0, 1, 0, true, 2, false, false, false, false, false},
        {"the boss level", 19, 4, 0, 0, 0, false, 3, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        m_pause.modeLevel = c.modeLevel;
        m_pause.keyTotal = c.keyTotal;
        m_pause.keys = c.keys;
        m_pause.treasure = c.treasure;
        m_pause.hasTreasure = c.hasTreasure;
        m_pause.gold = 7;
        m_pause.score = 1234567;
        Visit(0, c.level);
        OpenFully();
        EXPECT_EQ(Text("levelName"), "Sunny Steps");
        EXPECT_EQ(Text("numGold"), "7");
        EXPECT_EQ(Text("totalGold"), "12");
        // The score is written with a comma between thousands; 999 further down has none.
        EXPECT_EQ(Text("score"), "1,234,567");
        int pluses = 0;
        for (const char* plus : {"plus1", "plus2", "plus3", "plus4"}) {
            // The pluses are switched through their alpha, not by hiding them, so the count reads
            // alpha and accepts nothing between 0 and 1.
            float alpha = Shown()->FindWidget(plus)->alpha;
            EXPECT_TRUE(alpha == 0.0f || alpha == 1.0f) << plus;
            pluses += alpha == 1.0f ? 1 : 0;
        }
        EXPECT_EQ(pluses, c.pluses);
        EXPECT_EQ(Visible("keyEmpty"), c.keyEmpty);
        EXPECT_EQ(Visible("keyFull"), c.keyFull);
        EXPECT_EQ(Visible("coinEmpty"), c.coinEmpty);
        EXPECT_EQ(Visible("coinFull"), c.coinFull);
        EXPECT_EQ(Visible("bossIcon"), c.boss);
        // On the boss level the single pluses still get their alpha, three of them for mode level
        // 4, but the group around them is hidden.
        EXPECT_EQ(Visible("pluses"), !c.boss);
        EXPECT_EQ(Visible("tagGold"), !c.boss);
        Leave();
    }

    // The next build reads the run again; only the focused button is highlighted.
    Visit();
    OpenFully();
    EXPECT_EQ(Text("score"), "1,234,567");
    m_screen.OnButtonDown(Key(kMenuKeyEscape));
    ASSERT_GT(StepsTo(kPauseClosed), 0);
    // Changed between two openings of the same visit, so the new numbers can come from nothing but
    // the rebuild at the next press.
    m_pause.score = 999;
    m_pause.gold = 0;
    PressPause({0});
    EXPECT_EQ(Text("score"), "999");
    EXPECT_EQ(Text("numGold"), "0");
    // This menu writes the button names in lower case, as in selectresume, while the retro HUD
    // uses selectResume.
    for (const char* button : {"resume", "restart", "options", "leaderboards", "quit"})
        EXPECT_EQ(Visible((std::string("select") + button).c_str()), std::string(button) == "resume") << button;

    // Moving the focus moves the highlight, with its sound once open.
    ASSERT_GT(StepsTo(kPauseOpen), 0);
    m_pause.Clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_FALSE(Visible("selectresume"));
    EXPECT_TRUE(Visible("selectrestart"));
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseMoveSound});
}

TEST_F(PauseMenuTest, EscapeOrBackResumesFromTheOpenStateAndTheGameRunsAgainOnlyAfterTheOutro) {
    Visit();
    FadeIn();
    PressPause({0});
    // Escape while the intro plays is not taken.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    int intro = StepsTo(kPauseOpen);
    // Twelve steps of 1/60 s are 0.2 s; the range up to 14 leaves two steps of slack.
    EXPECT_GE(intro, 12);
    EXPECT_LE(intro, 14);
    // The animation belongs to the menu on show, so the pointer is used no further once the
    // overlay has closed.
    MenuAnimation* idle = Shown()->FindAnimation("Idle");
    EXPECT_TRUE(!idle->IsStopped() && idle->looping != 0);

    m_pause.Clear();
    m_game.calls.clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_EQ(Pause().GetState(), kPauseOutro);
    EXPECT_EQ(idle->looping, 0) << "the idle loop ends its round";
    EXPECT_TRUE(Shown()->IsAnimationPlaying("Outro"));
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kResumeSound});
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape))) << "no second resume";
    int outro = 0;
    // The checks run before each step, so they cover the whole outro: nothing may resume while it
    // plays. The limit of 100 keeps a stuck outro from looping for ever.
    while (Pause().GetState() == kPauseOutro && outro < 100) {
        EXPECT_FALSE(m_screen.IsGameRunning());
        EXPECT_TRUE(m_pause.calls.empty());
        Steps();
        ++outro;
    }
    EXPECT_GE(outro, 12);
    EXPECT_EQ(Pause().GetState(), kPauseClosed) << "closed within the step";
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"ResumeAllSounds", "ResumeChallenge"}));
    // The step that closes the overlay does not move the level yet. The level's first step comes
    // with the next one, and just once.
    EXPECT_EQ(m_game.Count("StepChallenge"), 0);
    EXPECT_TRUE(m_screen.IsGameRunning());
    Steps();
    EXPECT_EQ(m_game.Count("StepChallenge"), 1);

    // Player 0's back (the pad's start) resumes too.
    PressPause({0});
    ASSERT_GT(StepsTo(kPauseOpen), 0);
    m_pause.Clear();
    // This press is read from the services during an update, not sent as an event, so it needs a
    // step to take effect.
    m_pause.backPressed = true;
    Steps();
    m_pause.backPressed = false;
    EXPECT_EQ(Pause().GetState(), kPauseOutro);
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kResumeSound});
}

TEST_F(PauseMenuTest, RestartPlaysTheTransitionFadesToBlackAndStartsTheLevelAgain) {
    Visit();
    OpenFully();
    Choose("restart");
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kResumeSound});
    EXPECT_EQ(Pause().GetState(), kPauseTransition);
    // The choice is only remembered here. It is carried out after the transition and the fade,
    // which is why the game's log must still be empty when the fade begins.
    EXPECT_EQ(Pause().GetPendingEvent(), kPauseEventRestart);
    MenuAnimation* transition = Shown()->FindAnimation("transition");
    EXPECT_EQ(transition->looping, 0);
    // Unlike a resume, which lets the idle loop finish its round, a chosen button stops it at
    // once.
    EXPECT_FALSE(Shown()->IsAnimationPlaying("Idle"));
    int steps = StepsTo(kPauseRestartFade);
    EXPECT_GE(steps, 10);
    EXPECT_EQ(m_screen.GetFade().GetMode(), kFadeOut);
    EXPECT_TRUE(m_game.calls.empty());

    // Black after 32 steps of 8; the level restarts with the overlay closed.
    int fade = StepsTo(kPauseClosed);
    // Counting up by 8, 31 steps reach 248, short of the full 255, and the 32nd passes it. Two
    // further steps are allowed for the change of state.
    EXPECT_GE(fade, 32);
    EXPECT_LE(fade, 34);
    // The exact list also shows that the level was not stepped between the choice and the restart.
    EXPECT_EQ(m_game.calls, (std::vector<std::string>{"ResetPlayers restart", "RestartHud", "RestartLevelMusic"}));
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"ResumeAllSounds", "ResumeChallenge"}));
    EXPECT_EQ(Shown(), nullptr);
    EXPECT_EQ(m_screen.GetFade().GetMode(), kFadeIn);
    EXPECT_EQ(m_screen.GetFade().color.GetAlpha(), 255) << "the level comes in from black";
    EXPECT_TRUE(m_screen.IsGameRunning());
}

TEST_F(PauseMenuTest, OptionsAndLeaderboardsArePushedAndTheOverlayComesBackWithItsQuickIntro) {
    struct Case {
        const char* button;
        int32_t state;
        std::string push;
    };
    const Case cases[] = {
        {"options", kPauseOptions, "Push 11"},
        {"leaderboards", kPauseLeaderboards, "Push 15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        Visit();
        OpenFully();
        Choose(c.button);
        // Restart and quit each play a sound when chosen; these two buttons play none.
        EXPECT_TRUE(m_pause.sounds.empty());
        EXPECT_EQ(Pause().GetState(), kPauseTransition);
        EXPECT_GE(StepsTo(c.state), 10);
        // The push is the one call made: the game stays paused underneath, so nothing resumes and
        // no quit time is added.
        EXPECT_EQ(m_pause.calls, std::vector<std::string>{c.push});

        // The stack covers the game, then pops the pushed screen.
        m_screen.OnCovered();
        EXPECT_EQ(Shown(), nullptr);
        m_screen.OnResumed();
        // A step of no length is enough to bring the menu back, which leaves the quick intro to be
        // counted from its beginning.
        m_screen.Update(0.0f);
        m_screen.PostUpdate(0.0f);
        ASSERT_NE(Shown(), nullptr);
        EXPECT_EQ(Pause().GetState(), kPauseIntro);
        EXPECT_TRUE(Shown()->IsAnimationPlaying("introQuick"));
        EXPECT_FALSE(Shown()->IsAnimationPlaying("Intro"));
        int intro = StepsTo(kPauseOpen);
        // The quick intro takes 4 to 6 steps, against the 12 to 14 of the full one.
        EXPECT_GE(intro, 4);
        EXPECT_LE(intro, 6);
        EXPECT_TRUE(m_screen.IsPauseOpen());
        EXPECT_FALSE(m_screen.IsGameRunning());
        Leave();
    }
}

TEST_F(PauseMenuTest, QuitPlaysItsSoundAddsTheVisitsTimeAndSwitchesToTheLevelMap) {
    Visit();
    OpenFully();
    Choose("quit");
    // No step is taken after the choice, so leaving does not wait for a transition. The time is
    // added before the switch.
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseQuitSound});
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"AddQuitTime", "SwitchTo 5"}));
}

TEST_F(PauseMenuTest, InTheRetroWorldsTheChoiceIsInTheRetroHudByKeysAndPadDirections) {
    // The fixture owns this menu, so it outlives the overlay that borrows it and is freed in
    // TearDown, after the screen has shut down.
    m_retro = std::make_unique<BuiltMenu>(WithoutMaterials(RetroHudMenu()), "Menus/DRCRetroHUD.qzmenu");
    Menu* retro = m_retro->menu;
    m_pause.retroHud = retro;
    // The access is set for the whole program; TearDown takes it back before m_pads is destroyed.
    SetGamepadAccess(&m_pads);
    Visit(5, 4);
    FadeIn();
    m_pause.Clear();
    PressPause({0});
    // In world 5 the overlay brings no menu of its own but works in the HUD's, so the visibility
    // checks below look into the HUD.
    EXPECT_EQ(Shown(), retro);
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseSoundRetro});
    EXPECT_TRUE(Visible("pause"));
    EXPECT_TRUE(Visible("selectResume"));
    EXPECT_FALSE(Visible("selectQuit"));
    EXPECT_TRUE(retro->IsAnimationPlaying("pauseIntro"));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyDown))) << "not during the intro";
    ASSERT_GT(StepsTo(kPauseOpen), 10);

    // Keys and pad directions move the choice; other input is not taken.
    struct Move {
        InputEvent event;
        bool pad;
        int32_t selection;
    };
    // Each row starts from the choice the row before left behind, beginning at resume: down to
    // quit, up to resume, then the same again on the pad. The order of the rows matters.
    const Move moves[] = {
        {Key(kMenuKeyDown), false, kPauseSelectQuit},
        {Key(kMenuKeyUp), false, kPauseSelectResume},
        {Pad(5), true, kPauseSelectQuit},
        {Pad(4), true, kPauseSelectResume},
    };
    for (const Move& move : moves) {
        EXPECT_TRUE(move.pad ? m_screen.OnPadButtonDown(move.event) : m_screen.OnButtonDown(move.event));
        EXPECT_EQ(Pause().GetSelection(), move.selection);
        EXPECT_EQ(Visible("selectResume"), move.selection == kPauseSelectResume);
        EXPECT_EQ(Visible("selectQuit"), move.selection == kPauseSelectQuit);
    }
    EXPECT_FALSE(m_screen.OnButtonDown(Key('K')));
    // Button 1 is mapped to back, yet the retro panel does not take it.
    EXPECT_FALSE(m_screen.OnPadButtonDown(Pad(1)));

    // Accept on resume: the retro outro, then the game runs and the panel hides.
    m_pause.Clear();
    EXPECT_TRUE(m_screen.OnPadButtonDown(Pad(0)));
    EXPECT_EQ(Pause().GetState(), kPauseOutro);
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kResumeSoundRetro});
    EXPECT_TRUE(retro->IsAnimationPlaying("pauseOutro"));
    EXPECT_GE(StepsTo(kPauseClosed), 12);
    // The HUD stays loaded after the overlay closes, so the panel must be hidden. The widget is
    // looked up in retro itself, without going through the overlay's menu.
    EXPECT_TRUE(retro->FindWidget("pause")->IsHidden()) << "hidden once closed";
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"ResumeAllSounds", "ResumeChallenge"}));

    // Accept on quit leaves for the level map.
    PressPause({0});
    ASSERT_GT(StepsTo(kPauseOpen), 0);
    // The panel opens with resume chosen again, so one move down reaches quit.
    m_screen.OnButtonDown(Key(kMenuKeyDown));
    m_pause.Clear();
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kKeySpace)));
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseQuitSound});
    EXPECT_EQ(m_pause.calls, (std::vector<std::string>{"AddQuitTime", "SwitchTo 5"}));
}

TEST_F(PauseMenuTest, InputIsTakenOnlyInTheOpenStateAndAPulledPadPausesUnlessTheKeyboardIsInUse) {
    SetGamepadAccess(&m_pads);
    Visit();
    FadeIn();
    // Closed: every event is the players'.
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyEscape)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyDown)));
    EXPECT_FALSE(m_screen.OnPadButtonDown(Pad(0)));
    EXPECT_FALSE(m_screen.OnPadButtonUp(Pad(0, kInputGamepadButtonUp)));

    // A pulled pad while the keyboard is in use changes nothing.
    m_pause.keyboard = true;
    // The same event is sent twice with just the keyboard flag changed between, so the flag alone
    // decides whether the overlay opens.
    m_screen.OnPadDisconnected(Pad(-1, kInputGamepadDisconnected));
    EXPECT_FALSE(m_screen.IsPauseOpen());
    m_pause.keyboard = false;
    m_pause.Clear();
    m_screen.OnPadDisconnected(Pad(-1, kInputGamepadDisconnected));
    EXPECT_EQ(Pause().GetState(), kPauseIntro);
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseSound});

    // The intro: nothing taken.
    EXPECT_FALSE(m_screen.OnPadButtonDown(Pad(5)));
    // Releases are left to the players as well, so a button let go during the intro is not
    // swallowed.
    EXPECT_FALSE(m_screen.OnPadButtonUp(Pad(5, kInputGamepadButtonUp)));
    ASSERT_GT(StepsTo(kPauseOpen), 0);
    // Open: Return goes to the focused button, resume.
    m_pause.Clear();
    // Return accepts the focused button just as the space key does in the other tests.
    EXPECT_TRUE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
    EXPECT_EQ(Pause().GetState(), kPauseOutro) << "resume chosen";
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kResumeSound});
    // The outro: nothing taken.
    EXPECT_FALSE(m_screen.OnPadButtonDown(Pad(0)));
    EXPECT_FALSE(m_screen.OnButtonDown(Key(kMenuKeyReturn)));
}

TEST_F(PauseMenuTest, ASoundStillPlayingIsNotStartedAgain) {
    m_pause.soundsLast = true;
    // There is no FadeIn here, so all three presses fall within the fade, which needs far more
    // than three steps, and are refused.
    Visit();
    // Two refused presses while the level fades in: one refusal sounds.
    PressPause({0});
    PressPause({0});
    EXPECT_EQ(m_pause.sounds, std::vector<int>{kPauseDeniedSound});
    // Ends the first cue by hand. The third press finds nothing playing and sounds again, which
    // makes two refusals for three presses.
    m_pause.playing.clear();
    PressPause({0});
    EXPECT_EQ(m_pause.sounds, (std::vector<int>{kPauseDeniedSound, kPauseDeniedSound}));
}
