// The application callbacks: quit, focus, sleep and the visibility events,
// as the platform delivers them to the game.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "authoring/RecordingWriter.h"
#include "engine/platform/Events.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServicesListener.h"
#include "engine/platform/UserProfile.h"
#include "game/app/GameApp.h"
#include "game/app/MenuManager_local.h"
#include "game/app/RecordingPlayback.h"
#include "game/levels/CallTrace.h"
#include "tests/game/app/ScreenStackTestSupport.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"
#include "tests/support/TempDir.h"

namespace {
// Feeds platform events to the game's application object, either through the registered listener
// or by calling its handlers directly, and reads the effect from MenuManager's state, the screens'
// log or a child's output. The fixture registers the application once the screen stack is up and
// removes it before the stack goes down, so no event reaches it while the stack is missing. The
// quit and the fatal error run in a child process, which keeps their exit out of the test process.
std::vector<std::string> g_calls;
void RecordCall(const char* call) { g_calls.push_back(call); }

void Dispatch(AppEventType type) {
    AppEvent event;
    event.type = type;
    DispatchAppEvent(event);
}

// The screen stack's tests, with the game's application object listening.
class GameAppTest : public ScreenStackTest {
protected:
    void SetUp() override {
        ScreenStackTest::SetUp();
        SetAppEventListener(&GetGameApp());
    }
    void TearDown() override {
        SetAppEventListener(nullptr);
        ScreenStackTest::TearDown();
    }
};
}  // namespace

TEST(GameApp, QuitStopsEverySoundThenAsksForAnOrderlyQuit) {
    ChildOptions options;
    // The dummy video driver lets SDL start without a display.
    options.env = {{"SDL_VIDEODRIVER", std::string("dummy")}};
    ChildResult r = RunInChild(
        [] {
            // Exit code 3 tells a failed SDL start apart from other failures; the parent expects
            // 0.
            if (SDL_Init(SDL_INIT_VIDEO) != 0) std::exit(3);
            SetAppEventListener(&GetGameApp());
            SetCallTrace(RecordCall);
            Dispatch(kAppEventQuitRequested);
            SetCallTrace(nullptr);
            // The calls are joined in the order they came, so one text search in the parent checks
            // both which calls were made and that the sounds stop before the quit is requested.
            std::string calls;
            for (const std::string& call : g_calls) calls += call + ";";
            std::printf("calls %s quit %d code %d\n", calls.c_str(), IsQuitRequested() ? 1 : 0, GetExitCode());
            SDL_Event event;
            // Only the first queued event is looked at; -1 stands for an empty queue.
            std::printf("event %d\n", SDL_PollEvent(&event) == 1 ? event.type : -1);
            SDL_Quit();
        },
        options);
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("calls SoundManager::StopAll;RequestQuit; quit 1 code 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("event " + std::to_string(SDL_QUIT) + "\n"), std::string::npos)
        << "the quit goes out as an SDL quit event: " << r.out;
}

TEST_F(GameAppTest, OnlyTheFirstFocusLossPausesALevelAndAGainClearsTheCount) {
    BringUp({kGame});
    Dispatch(kAppEventFocusLost);
    EXPECT_FALSE(MenuManager::IsGameRunning()) << "the pause overlay opened";
    EXPECT_TRUE(MenuManager::IsFocusLost());
    // Two losses and one gain: a count that went down by one would still stand at 1 afterwards, so
    // the check after the gain shows that it is set to zero.
    Dispatch(kAppEventFocusLost);
    Dispatch(kAppEventFocusGained);
    EXPECT_FALSE(MenuManager::IsFocusLost()) << "one gain clears any number of losses";
    // The screen itself hears of focus only through the visibility events.
    EXPECT_TRUE(m_log.empty()) << m_log.front();
}

TEST_F(GameAppTest, VisibilityEventsReachTheActiveScreen) {
    BringUp({kMenu});
    // Called on the object directly. Unlike the dispatched focus events of the test above, these
    // two move the focus count and also reach the active screen, which logs them.
    GetGameApp().OnAppEvent8();
    EXPECT_TRUE(MenuManager::IsFocusLost());
    GetGameApp().OnAppEvent9();
    EXPECT_FALSE(MenuManager::IsFocusLost());
    EXPECT_EQ(m_log, (std::vector<std::string>{"menu focus lost", "menu focus gained"}));

    // While a change is under way no screen is active; the counts still move.
    MenuManager::Push(kOptions);
    // This frame begins the push, which logs lines of its own; they are cleared so that the empty
    // log below speaks for the visibility event alone.
    Frame();
    m_log.clear();
    GetGameApp().OnAppEvent8();
    EXPECT_TRUE(MenuManager::IsFocusLost());
    EXPECT_TRUE(m_log.empty());
}

TEST_F(GameAppTest, SleepPausesALevelAndStopsTheStepsUntilTheLastWake) {
    BringUp({kGame});
    CapturedLog log;
    GetGameApp().OnGoingToSleep();
    GetGameApp().OnGoingToSleep();
    EXPECT_FALSE(MenuManager::IsGameRunning());
    EXPECT_EQ(Frame(), -1);
    // Sleeps are counted, so after two of them the first wake only brings the count to 1 and the
    // frame still returns -1, without steps.
    GetGameApp().OnWakingUp();
    EXPECT_EQ(Frame(), -1) << "one wake of two sleeps";
    GetGameApp().OnWakingUp();
    EXPECT_FALSE(MenuManager::IsAsleep());
    EXPECT_EQ(CapturedLog::Lines(),
              (std::vector<std::string>{"going to sleep", "going to sleep", "waking up", "waking up"}));
}

TEST(GameAppListener, OnlySlotZerosUserSigningOutChangesAnything) {
    // No user is signed in on any slot here: a sign-out is someone else's.
    UserProfile other("somebody", 0, 0);
    GameAppListener listener;
    // The request state is shared by the whole process and this test has no fixture to reset it,
    // so it sets the value it compares with.
    MenuManager::GetState().requestOp = MenuManager::kRequestNone;
    listener.OnUserSignedOut(&other);
    EXPECT_EQ(MenuManager::GetState().requestOp, MenuManager::kRequestNone);

    EXPECT_FALSE(IsUserOnline());
    listener.OnUserOnlineChanged(&other);
    EXPECT_FALSE(IsUserOnline()) << "the local user is not online";
    // The same user object is passed again with just this field changed, so the field alone
    // decides what IsUserOnline returns.
    other.isOnline = 1;
    listener.OnUserOnlineChanged(&other);
    EXPECT_TRUE(IsUserOnline());
}

TEST(GameApp, AFatalErrorEndsWithoutWaitingOnTheSave) {
    // The game's exit hook runs after SDL has shut down: it must return at
    // once, not pump events or resources.
    ExpectFatalRun(
        [] {
            // The hook has to be in place before the error is raised, since the error ends the
            // process.
            SetExitHook(GameApp::WaitForPendingSave);
            GameApp::OnRequiredFileMissing();
        },
        "Could not load a required file");
}

TEST_F(GameAppTest, WhileARecordingPlaysTheWindowsFocusChangesAreIgnored) {
    BringUp({kGame});
    TempDir dir;
    // A recording with nothing added to it is enough: what counts is that playback is on.
    dir.WriteFile("input.zrec", RecordingWriter().Build());
    StartRecordingPlayback(dir.Join("input.zrec").c_str());
    Dispatch(kAppEventFocusLost);
    EXPECT_FALSE(MenuManager::IsFocusLost());
    EXPECT_TRUE(MenuManager::IsGameRunning()) << "no pause at a moment of the window system's";
    StopRecordingPlayback();
    // The same event now takes effect, which shows that it was the playback that held it back
    // before.
    Dispatch(kAppEventFocusLost);
    EXPECT_TRUE(MenuManager::IsFocusLost());
    EXPECT_FALSE(MenuManager::IsGameRunning());
}
