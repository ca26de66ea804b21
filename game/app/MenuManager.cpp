/*
 * Holds the screen stack's shared state and the calls that the rest of the game makes on it. Init
 * hands SwitchTo, Push and Pop out as hooks, and these just note a request in the state;
 * CarryOutRequest later changes the stack, and the listener on the beat clock created here marks
 * the new screen active. Drawing and the automatic pauses go by that active flag, so a screen
 * still being loaded is neither drawn nor paused. Shutdown stops the screens while the hooks and
 * the clock still exist.
 */
#include "game/app/MenuManager.h"

#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/os/Log.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager_local.h"
#include "game/sound/SoundManager.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/GameScreen.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ScreenSwitch.h"
#include "game/ui/ScreenTable.h"
#include "game/ui/SplashScreen.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace MenuManager {
namespace {
State g_state;

// The in-game screen when it is current and active, else null.
GameScreen* GetActiveGameScreen() {
    MenuScreen* active = GetActiveMenu();
    if (active == nullptr || active->GetMenuId() != kMenuGame) return nullptr;
    // The cast relies on the screen table holding a GameScreen under kMenuGame.
    return static_cast<GameScreen*>(active);
}

bool IsRequestable(MenuId id) { return GetScreen(id) != nullptr; }

MenuId GetPreviousMenuId() {
    MenuScreen* previous = GetPreviousMenu();
    return previous != nullptr ? previous->GetMenuId() : kMenuNone;
}
}  // namespace

State& GetState() { return g_state; }

void Init() {
    // The hooks are set before the screens' Init runs, so a screen may call them there. A change
    // requested that early is lost, though, because the request is cleared after the loop.
    SetScreenSwitcher(SwitchTo);
    SetScreenPusher(Push);
    SetScreenPopper(Pop);
    SetPreviousScreenSource(GetPreviousMenuId);
    SetScreenBusyHooks(BeginBusy, EndBusy);
    SetUserHandleRefresher([] { RefreshUserHandle(); });
    for (MenuId id = 0; id < kMenuNone; ++id)
        if (MenuScreen* screen = GetScreen(id)) screen->Init();
    g_state.stack.Clear();
    g_state.current = nullptr;
    g_state.active = false;
    g_state.previous = nullptr;
    g_state.requestOp = kRequestNone;
    g_state.requestTarget = nullptr;
    g_state.resume = false;
    g_state.loadDone = false;
    g_state.stopSteps = false;
    g_state.busyCount = 0;
    g_state.focusLossCount = 0;
    g_state.sleepCount = 0;
    g_state.frameClock = static_cast<uint64_t>(GetFrameTicks());
    // Both clocks start from the same instant, so neither begins with time to catch up against the
    // other.
    g_state.stepClock = g_state.frameClock;
    g_state.beatClock = new BeatClock;
    // At 160 beats per minute a beat lasts 60 / 160 = 0.375 s and a bar of four 1.5 s, so a
    // finished load waits at most about one beat for its screen to start.
    g_state.beatClock->SetTempo(160.0f, 4.0f);
    g_state.beatClock->Start();
    g_state.beatClock->AddBeatListener(GetBeatListener());
    SoundManager::SetMenuBeatClock(g_state.beatClock);
}

void Shutdown() {
    // Every stacked screen, also those under the top, ends properly.
    StopAllScreens();
    // Cleared before the screens shut down, so that GetCurrentMenuId answers kMenuNone from here
    // on.
    g_state.current = nullptr;
    for (MenuId id = 0; id < kMenuNone; ++id)
        if (MenuScreen* screen = GetScreen(id)) screen->Shutdown();
    // The listener and the sound manager let go of the clock before it is deleted; otherwise the
    // sound manager would keep a dangling pointer.
    if (g_state.beatClock != nullptr) g_state.beatClock->RemoveBeatListener(GetBeatListener());
    SoundManager::SetMenuBeatClock(nullptr);
    delete g_state.beatClock;
    g_state.beatClock = nullptr;
    SetScreenSwitcher(nullptr);
    SetScreenPusher(nullptr);
    SetScreenPopper(nullptr);
    SetPreviousScreenSource(nullptr);
    SetScreenBusyHooks(nullptr, nullptr);
    SetUserHandleRefresher(nullptr);
}

MenuId GetCurrentMenuId() { return g_state.current != nullptr ? g_state.current->GetMenuId() : kMenuNone; }

// During a change the current screen is already the new one but not yet active, so this returns
// null until the finishing beat.
MenuScreen* GetActiveMenu() { return g_state.active ? g_state.current : nullptr; }

MenuScreen* GetMenu(MenuId id) { return GetScreen(id); }

MenuScreen* GetPreviousMenu() { return g_state.previous; }

bool IsAsleep() { return g_state.sleepCount > 0; }

bool IsFocusLost() { return g_state.focusLossCount > 0; }

bool IsGameRunning() { return g_state.current != nullptr && g_state.current->IsGameRunning(); }

int GetStackDepth() { return g_state.stack.Num(); }

int GetStackCapacity() { return g_state.stack.Capacity(); }

BeatClock* GetFrontEndBeatClock() { return g_state.beatClock; }

void SwitchTo(MenuId id) {
    if (!IsRequestable(id)) {
        LogMessage("MenuManager: no screen %d to switch to", id);
        return;
    }
    // Nothing on the stack moves yet, so a screen can call this from its own update and still
    // finish that update before it is stopped.
    g_state.requestOp = kRequestSwitch;
    g_state.requestTarget = GetScreen(id);
}

void Push(MenuId id) {
    if (!IsRequestable(id)) {
        LogMessage("MenuManager: no screen %d to push", id);
        return;
    }
    g_state.requestOp = kRequestPush;
    g_state.requestTarget = GetScreen(id);
}

// A target left by an earlier push or switch stays set here; CarryOutPop clears it.
void Pop() { g_state.requestOp = kRequestPop; }

// No null check is needed: the flag is set only while a current screen exists, and StopAllScreens
// clears it before Shutdown drops that screen.
bool WantsDepthOfField() { return g_state.active && g_state.current->WantsDepthOfField(); }

void RenderScene() {
    if (g_state.active) g_state.current->RenderScene();
}

void RenderShadows() {
    if (g_state.active) g_state.current->RenderShadows();
}

void RenderOverlay(bool smallView) {
    if (g_state.active) {
        g_state.current->RenderOverlay(smallView);
    } else if (!smallView) {
        if (LoadingScreen* overlay = GetLoadingOverlay()) overlay->Draw();
    }
    DrawActiveDebugPanel();
    DrawPopups();
}

void OnFocusLost() {
    // Tested before the count goes up, so repeated losses without a gain between them pause the
    // game once.
    if (g_state.focusLossCount == 0)
        if (GameScreen* game = GetActiveGameScreen()) game->PauseOnFocusLost();
    ++g_state.focusLossCount;
}

// One gain cancels any number of losses, unlike sleeps, which are matched one by one.
void OnFocusGained() { g_state.focusLossCount = 0; }

int OnSleep() {
    if (g_state.sleepCount == 0) {
        if (GameScreen* game = GetActiveGameScreen()) game->PauseOnSleep();
        g_state.stopSteps = true;
    }
    return ++g_state.sleepCount;
}

void OnWake() {
    if (g_state.sleepCount == 1) {
        constexpr float kStep = 0.016666668f;
        uint64_t now = static_cast<uint64_t>(GetFrameTicks());
        // Measured from the step clock, so time not yet stepped before the sleep is included. With
        // 10.01 s elapsed, 10.01 / kStep gives 600 whole frames; the step clock moves on by about
        // 10 s and the remaining 0.01 s still counts towards the next step.
        float slept = static_cast<float>(static_cast<double>(now - g_state.stepClock) / 1000000.0);
        int frames = static_cast<int>(slept / kStep);
        if (frames > 0) g_state.stepClock += static_cast<uint64_t>(static_cast<float>(frames) * kStep * 1000000.0f);
        // The beat clock must not get the whole sleep as one frame.
        g_state.frameClock = now;
    }
    // A wake without a matching sleep leaves the count at 0 rather than below it.
    g_state.sleepCount = g_state.sleepCount > 0 ? g_state.sleepCount - 1 : 0;
}

void BeginBusy() { ++g_state.busyCount; }

void EndBusy() { --g_state.busyCount; }

}  // namespace MenuManager
