// The splash screen's start-up without its menu file: which device press
// start binds, the save game's storage step with the error popup's answers,
// and the outro's sound and switch. The save game, the popup, the sounds and
// the music are a recording world; the input slots are the real ones.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Events.h"
#include "engine/platform/Gamepad.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/SaveGameUi.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/SplashScreen.h"
#include "game/zavuzi/GamepadAccess.h"
#include "game/zavuzi/InputMapping.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/CapturedLog.h"

namespace {

// Drives the splash screen by hand through its states: Start, an Update that ends the intro, a
// press, then further updates until the save work is done and the outro switches menus. A test
// sets flags in g_world, the replaced actions answer from them and log what was called, and the
// test clears a pending flag to play the part of finished work. Player slots, the screen switcher
// and gamepad access live outside the fixture, so SetUp installs and TearDown releases them. The
// last test needs no screen and runs the default outro preparation against the current world
// index.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kAcceptButton = 0;
constexpr int kStartButton = 6;
constexpr int kOtherButton = 2;

// Backs the replaced actions. It is a global because their lambdas capture nothing. The flags up
// to popupShown are answers a test can set, some of which the actions also change; the members
// after it record what the screen did.
struct World {
    bool storageAvailable = true;
    bool exists = false;
    bool createOk = true;
    bool loadOk = true;
    bool savingDisabled = false;
    bool storageReady = true;
    bool loadPending = false;
    bool savePending = false;
    bool popupShown = false;
    // One word with a trailing space per recorded call, so a single string comparison checks which
    // calls were made, their order and that there were no extra ones.
    std::string calls;
    std::vector<SoundId> sounds;
    int outroCueSounds = 0;
    int fades = 0;
    std::vector<MenuId> switches;
};
World g_world;

// Starts from the default actions, so an action that is not replaced here keeps its real
// behaviour.
SplashActions RecordingActions() {
    SplashActions actions = GetDefaultSplashActions();
    actions.hasLocalUser = [] { return true; };
    actions.isStorageAvailable = [] { return g_world.storageAvailable; };
    actions.checkStorageDevice = [] { return g_world.storageAvailable; };
    actions.isStorageSelected = [] { return false; };
    actions.isStorageReady = [] { return g_world.storageReady; };
    actions.isSavingDisabled = [] { return g_world.savingDisabled; };
    actions.resetSave = [] {
        g_world.calls += "reset ";
        // Mirrors a reset that turns saving back on;
        // EveryVisitStartsFromTheDefaultSaveWithSavingOn relies on this to see that a second visit
        // resets again.
        g_world.savingDisabled = false;
    };
    actions.exists = [] {
        g_world.calls += "exists ";
        return g_world.exists;
    };
    actions.create = [] {
        g_world.calls += "create ";
        // A successful creation stays pending until the test clears the flag, while a failed one
        // leaves nothing to wait for. startLoad does the same with loadPending.
        g_world.savePending = g_world.createOk;
        return g_world.createOk;
    };
    actions.startLoad = [] {
        g_world.calls += "load ";
        g_world.loadPending = g_world.loadOk;
        return g_world.loadOk;
    };
    actions.isLoadPending = [] { return g_world.loadPending; };
    actions.isSavePending = [] { return g_world.savePending; };
    actions.showQuestion = [](int question) {
        g_world.calls += "question" + std::to_string(question) + " ";
        // Nothing here closes the popup again: a test that answers the question must clear
        // popupShown itself.
        g_world.popupShown = true;
    };
    actions.isPopupShown = [] { return g_world.popupShown; };
    actions.playSound = [](SoundId sound, SoundCue* cue) {
        g_world.sounds.push_back(sound);
        // The outro sound is told apart from the others by being requested with a cue, so this
        // counts how often it was started.
        if (cue != nullptr) ++g_world.outroCueSounds;
    };
    actions.startMusic = [] {};
    actions.fadeOutMusic = [] { ++g_world.fades; };
    actions.prepareOutro = [] {};
    return actions;
}

class Pads : public GamepadAccess {
public:
    Pads() {
        for (Gamepad& pad : pads) {
            pad.SetButtonAction(kAcceptButton, kPadActionAccept);
            pad.SetButtonAction(kStartButton, kPadActionStart);
            pad.SetButtonAction(kOtherButton, kPadActionAlt1);
        }
    }
    Gamepad* GetGamepad(int device) override {
        // The range check comes first because the keyboard's device number, -1, would otherwise
        // index the array.
        if (device < 0 || device > 1 || !connected[device]) return nullptr;
        return &pads[device];
    }
    void SetRumble(Gamepad&, int, float) override {}
    Gamepad pads[2];
    bool connected[2] = {false, false};
};

InputEvent Key() {
    InputEvent event = {};
    event.type = 7;
    event.key = 'a';
    return event;
}

InputEvent PadButton(int pad, int button) {
    InputEvent event = {};
    event.type = 11;
    event.button = button;
    event.gamepad = pad;
    return event;
}

// The table tests call SetUp and TearDown themselves for each case, on top of the calls gtest
// makes, so both must stand being run twice in a row.
class SplashScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_world = World();
        SetGamepadAccess(&m_pads);
        SetScreenSwitcher([](MenuId id) { g_world.switches.push_back(id); });
        m_screen.SetActions(RecordingActions());
    }
    void TearDown() override {
        m_screen.Stop();
        SetScreenSwitcher(nullptr);
        SetGamepadAccess(nullptr);
        // The slots outlive the fixture. A player left on the keyboard or on a pad would still be
        // active in the next case and spoil its IsPlayerActive checks.
        for (int device : {-1, 0, 1}) DropPlayerForDevice(device);
    }

    // Start and the intro's end: press start.
    void Enter() {
        // With no menu loaded there is no intro animation to wait for, so an update of zero
        // seconds is enough to reach press start. A failed ASSERT here leaves only this helper,
        // not the calling test.
        m_screen.Start();
        m_screen.Update(0.0f);
        ASSERT_EQ(m_screen.GetState(), kSplashPressStart);
    }

    Pads m_pads;
    SplashScreen m_screen;
};

TEST_F(SplashScreenTest, PressStartBindsTheDeviceThatPressed) {
    struct Case {
        const char* name;
        bool pad0Connected;
        InputEvent event;
        bool handled;
        // Slot and screen can differ: for "key with pad 0" the key press puts device 0 in slot 0,
        // while the screen's own device stays -1.
        int slotDevice;  // slot 0's device afterwards; -2: not signed in
        int screenDevice;
    };
    const Case cases[] = {
        {"key", false, Key(), true, -1, -1},
        {"key with pad 0", true, Key(), true, 0, -1},
        {"pad 1 accept", true, PadButton(1, kAcceptButton), true, 1, 1},
        {"pad 1 start", true, PadButton(1, kStartButton), true, 1, 1},
        {"pad 1 other", true, PadButton(1, kOtherButton), false, -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // SetUp does not touch m_pads, so both flags are set for each case; otherwise pad 0 would
        // stay connected from the case before.
        m_pads.connected[0] = c.pad0Connected;
        m_pads.connected[1] = true;
        Enter();
        bool handled = c.event.type == 7 ? m_screen.OnButtonDown(c.event) : m_screen.OnPadButtonDown(c.event);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(m_screen.GetDevice(), c.screenDevice);
        if (c.slotDevice == -2) {
            EXPECT_FALSE(IsPlayerActive(0));
            EXPECT_EQ(m_screen.GetState(), kSplashPressStart);
            EXPECT_TRUE(g_world.sounds.empty() || g_world.sounds.back() != 182);
        } else {
            EXPECT_TRUE(IsPlayerActive(0));
            EXPECT_EQ(GetSlotDevice(0), c.slotDevice);
            EXPECT_EQ(g_world.sounds.back(), 182);
            // The default world has no save and lets creation succeed, so the press leaves a write
            // pending and the screen busy.
            EXPECT_EQ(m_screen.GetState(), kSplashSaveBusy);
        }
        TearDown();
    }
}

TEST_F(SplashScreenTest, InputOutsidePressStartIsNotHandled) {
    m_pads.connected[0] = true;
    m_screen.Start();
    EXPECT_EQ(m_screen.GetState(), kSplashIntro);
    EXPECT_FALSE(m_screen.OnButtonDown(Key()));
    EXPECT_FALSE(m_screen.OnPadButtonDown(PadButton(0, kStartButton)));
    m_screen.Update(0.0f);
    ASSERT_TRUE(m_screen.OnButtonDown(Key()));
    // The first press has already moved the screen out of press start, so a second one is refused
    // and adds no further "exists create" to the calls.
    EXPECT_FALSE(m_screen.OnButtonDown(Key()));
    EXPECT_EQ(g_world.calls, "reset exists create ");
}

enum Answer { kNoAnswer, kAccept, kDecline };

// Each case presses start, holds the work pending for one update, then delivers it and gives the
// answer, if any. For "creation fails, go on unsaved", create returns false and question2 appears;
// accepting it makes the save count as new, and the next update enters the outro with one music
// fade. A loaded save reaches the outro without a fade.
TEST_F(SplashScreenTest, StorageStepLoadsOrCreatesAndAnswersTheQuestions) {
    struct Case {
        const char* name;
        bool exists;
        bool createOk;
        bool loadOk;
        bool readyAfterLoad;
        Answer answer;
        const char* calls;
        bool newSave;  // after the step and the answer
        SplashState next;
        int fades;
    };
    const Case cases[] = {
        {"new save", false, true, true, true, kNoAnswer, "exists create ", true, kSplashOutro, 1},
        {"creation fails, go on unsaved", false, false, true, true, kAccept, "exists create question2 ", true,
         kSplashOutro, 1},
        {"creation fails, declined", false, false, true, true, kDecline, "exists create question2 ", false,
         kSplashPressStart, 0},
        {"load", true, true, true, true, kNoAnswer, "exists load ", false, kSplashOutro, 0},
        {"load refused", true, true, true, false, kNoAnswer, "exists load ", false, kSplashPressStart, 0},
        {"load fails, reset", true, true, false, true, kAccept, "exists load question4 ", true, kSplashOutro, 1},
        {"load fails, declined", true, true, false, true, kDecline, "exists load question4 ", false, kSplashPressStart,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Enter();
        // Drops the "reset" logged by Enter, so the table lists only the calls that press start
        // causes.
        g_world.calls.clear();
        g_world.exists = c.exists;
        g_world.createOk = c.createOk;
        g_world.loadOk = c.loadOk;
        CapturedLog log;
        m_screen.PressStart(-1);
        EXPECT_EQ(g_world.calls, c.calls);
        EXPECT_EQ(CapturedLog::Count("FEM 393"), 1) << CapturedLog::Text();
        EXPECT_EQ(m_screen.GetState(), kSplashSaveBusy);

        // The write or read is delivered; the popup stays until answered.
        m_screen.Update(kStep);
        // In the question cases nothing is pending, as the failed call cleared its flag, yet the
        // screen must stay busy until the answer comes.
        EXPECT_EQ(m_screen.GetState(), kSplashSaveBusy);
        g_world.savePending = false;
        g_world.loadPending = false;
        // False only in "load refused": the read itself completes, but storage is no longer ready,
        // so the screen returns to press start without a question.
        g_world.storageReady = c.readyAfterLoad;
        m_screen.Update(kStep);
        if (c.answer != kNoAnswer) {
            EXPECT_EQ(m_screen.GetState(), kSplashSaveBusy);
            int question = c.exists ? kQuestionLoadFailed : kQuestionCreateFailed;
            g_world.popupShown = false;
            if (c.answer == kAccept) {
                // What the popup did before telling the screen.
                if (question == kQuestionCreateFailed) g_world.savingDisabled = true;
                m_screen.OnQuestionAccepted(question);
            } else {
                m_screen.OnQuestionDeclined(question);
            }
        }
        EXPECT_EQ(m_screen.IsNewSave(), c.newSave);
        // An accepted question can leave the screen busy until one more update. Cases that have
        // already moved on are not stepped again.
        if (m_screen.GetState() == kSplashSaveBusy) m_screen.Update(kStep);
        EXPECT_EQ(m_screen.GetState(), c.next);
        EXPECT_EQ(g_world.fades, c.fades);
        TearDown();
    }
}

TEST_F(SplashScreenTest, DecliningReleasesThePadsPlayer) {
    m_pads.connected[1] = true;
    Enter();
    ASSERT_TRUE(m_screen.OnPadButtonDown(PadButton(1, kAcceptButton)));
    ASSERT_TRUE(IsPlayerActive(0));
    // The answer is delivered directly, without a popup, while the creation is still pending;
    // declining must free slot 0 and forget the pad even so.
    m_screen.OnQuestionDeclined(kQuestionCreateFailed);
    EXPECT_FALSE(IsPlayerActive(0));
    EXPECT_EQ(GetSlotDevice(0), -1);
    EXPECT_EQ(m_screen.GetDevice(), -1);
    EXPECT_EQ(m_screen.GetState(), kSplashPressStart);
    // Press start works again.
    EXPECT_TRUE(m_screen.OnButtonDown(Key()));
}

TEST_F(SplashScreenTest, OutroSoundAfterItsDelayThenTheSwitchOnceTheWriteIsDone) {
    Enter();
    m_screen.PressStart(-1);  // creates: a write is pending
    m_screen.Update(kStep);
    ASSERT_EQ(m_screen.GetState(), kSplashSaveBusy);
    g_world.savePending = false;
    m_screen.Update(kStep);
    ASSERT_EQ(m_screen.GetState(), kSplashOutro);
    // Holds back the switch, so the loop can show that the sound depends on time alone: it plays
    // while the write is still pending, and the menu changes only after that.
    g_world.savePending = true;  // a later write
    int steps = 0;
    // The limit keeps a sound that never comes from hanging the test; the upper bound below then
    // fails instead.
    while (!m_screen.IsOutroSoundPlayed() && steps < 100) {
        m_screen.Update(kStep);
        ++steps;
    }
    // 42 steps of 1/60 s are 0.7 s; the one step of slack allows for rounding in the summed
    // floats.
    EXPECT_GE(steps, 42);
    EXPECT_LE(steps, 43);
    EXPECT_EQ(g_world.sounds.back(), 168);
    EXPECT_EQ(g_world.outroCueSounds, 1);
    EXPECT_TRUE(g_world.switches.empty());
    g_world.savePending = false;
    m_screen.Update(kStep);
    EXPECT_EQ(g_world.outroCueSounds, 1);
    ASSERT_EQ(g_world.switches.size(), 1u);
    EXPECT_EQ(g_world.switches[0], kMenuAutosaveNotification);
}

TEST_F(SplashScreenTest, OutroSoundAtOnceWhenTheDelayIsUsedUp) {
    Enter();
    m_screen.PressStart(-1);
    g_world.savePending = false;
    m_screen.Update(0.8f);
    ASSERT_EQ(m_screen.GetState(), kSplashOutro);
    // The 0.8 s of the update that enters the outro do not count towards the sound's delay. The
    // next 0.8 s exceed it in a single step, and the sound still plays just once.
    EXPECT_FALSE(m_screen.IsOutroSoundPlayed());
    m_screen.Update(0.8f);
    EXPECT_TRUE(m_screen.IsOutroSoundPlayed());
    EXPECT_EQ(g_world.outroCueSounds, 1);
}

TEST_F(SplashScreenTest, EveryVisitStartsFromTheDefaultSaveWithSavingOn) {
    Enter();
    g_world.savingDisabled = true;
    m_screen.Stop();
    Enter();
    // One reset per visit and nothing else, since start is never pressed.
    EXPECT_EQ(g_world.calls, "reset reset ");
    EXPECT_FALSE(g_world.savingDisabled);
    // Sound 181 once per visit.
    EXPECT_EQ(std::count(g_world.sounds.begin(), g_world.sounds.end(), 181), 2);
}

// The real outro preparation re-reads the user's handle first, then puts
// the menus on world 0.
TEST(SplashDefaultOutro, RefreshesTheUserHandleThenSetsWorldZero) {
    // Static so that the captureless lambda can reach it, and cleared because it would keep its
    // entries if the test ran again in the same process.
    static std::vector<int> worldsAtRefresh;
    worldsAtRefresh.clear();
    SetUserHandleRefresher([] { worldsAtRefresh.push_back(GetCurrentWorldIndex()); });
    SetCurrentWorldIndex(3);
    GetDefaultSplashActions().prepareOutro();
    SetUserHandleRefresher(nullptr);
    // The refresher notes the world index at the moment it runs. Seeing 3 rather than 0 proves
    // that it ran before the index was changed, and the single entry that it ran once.
    EXPECT_EQ(worldsAtRefresh, std::vector<int>{3});
    EXPECT_EQ(GetCurrentWorldIndex(), 0);
    // The index is global state, so it is set to -1 rather than left on world 0 for later tests.
    SetCurrentWorldIndex(-1);
}

}  // namespace
