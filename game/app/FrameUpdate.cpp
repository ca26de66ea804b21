/*
 * Turns real time into game updates with two clocks kept in MenuManager's state. The frame clock
 * measures the time since the last call, for the beat clock and the frame sound; the step clock
 * trails real time, and each finished fixed step moves it on. UpdateGameFrame leaves early when
 * asleep or after carrying out a request, then takes either the loading path or the fixed steps,
 * so the current screen gets no Update while the overlay shows. The waiting-time functions read
 * the same state, so the main loop can tell how long it may idle.
 */
#include "game/app/FrameUpdate.h"

#include "engine/platform/Platform.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/debug/DebugPanel.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/app/MenuManager_local.h"
#include "game/app/RecordingPlayback.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/FrameSound.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/ui/ProfileStorageMachine.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"

namespace {
uint64_t g_stepNumber = 0;

uint64_t Now() { return static_cast<uint64_t>(GetFrameTicks()); }

// Seconds from a clock to now; a clock never runs ahead of now.
float SecondsSince(uint64_t now, uint64_t clock) {
    return static_cast<float>(static_cast<double>(now - clock) / 1000000.0);
}

void PumpServices() {
    ResourceManager::Update();
    PlatformServices::Update();
}

int UpdateLoading(LoadingScreen& overlay) {
    MenuManager::State& state = MenuManager::GetState();
    PlatformUpdate();
    PumpServices();
    bool ready = state.current != nullptr && state.current->IsLoaded() && !SaveGame::IsSavePending() &&
                 !ErrorPopup::IsBlockingInput();
    UpdatePopups(overlay.Update());
    // This takes several calls: Hide is asked for once the screen is ready, a running outro is
    // left alone, and loadDone is set only when the overlay reports kLoadingFinished.
    if (!state.loadDone && ready) {
        LoadingState shown = overlay.GetState();
        if (shown == kLoadingFinished)
            state.loadDone = true;
        else if (shown != kLoadingOutro)
            overlay.Hide();
    }
    return overlay.IsFrameDue() ? 1 : -1;
}

bool IsRequestPending() { return MenuManager::GetState().requestOp != MenuManager::kRequestNone; }

int UpdateSteps(uint64_t now) {
    MenuManager::State& state = MenuManager::GetState();
    float elapsed = SecondsSince(now, state.stepClock);
    if (LeaderboardTracker* tracker = GetLeaderboardTracker()) tracker->AddTime(elapsed);
    ProfileStorageMachine::Update();
    state.stopSteps = false;
    int steps = 0;
    // With the step clock 40000 microseconds behind, the first step leaves 23334 and the second
    // 6668, less than a step, so two run (more if the steps themselves take long). A pending
    // request ends the loop, so the next frame can carry it out before the old screen is updated
    // again.
    while (elapsed >= kFixedStep && !IsRequestPending()) {
        PlayRecordingStep(g_stepNumber);
        PlatformUpdate();
        if (IsQuitRequested()) return -1;
        // A sleep during the last step: no post-update, no play time.
        if (state.stopSteps) return steps;
        PumpServices();
        UpdateDebugPanels(kFixedStep);
        UpdatePlayerInput(kFixedStep);
        if (state.current != nullptr) state.current->Update(kFixedStep);
        UpdatePopups(kFixedStep);
        state.stepClock += kFixedStepMicroseconds;
        ++steps;
        ++g_stepNumber;
        elapsed = SecondsSince(Now(), state.stepClock);
    }
    float stepTime = static_cast<float>(steps) * kFixedStep;
    if (steps > 0 && state.current != nullptr) state.current->PostUpdate(stepTime);
    if (!SaveGame::IsLoadPending()) SaveGame::GetStatistics()->totalSeconds += stepTime;
    return steps;
}
}  // namespace

uint64_t GetFixedStepNumber() { return g_stepNumber; }

int UpdateGameFrame() {
    MenuManager::State& state = MenuManager::GetState();
    ApplyQueuedPlayerChanges();
    float dt = SecondsSince(Now(), state.frameClock);
    if (state.beatClock != nullptr) state.beatClock->Update(dt);
    UpdateFrameSound(MenuManager::GetCurrentMenuId(), dt);
    // Moved on by the truncated dt instead of being set to now, so a lost fraction is measured
    // again next time. It comes before the sleep test so that time asleep does not pile up into
    // one long frame.
    state.frameClock += static_cast<uint64_t>(1000000.0f * dt);
    if (state.sleepCount > 0) return -1;
    if (MenuManager::CarryOutRequest()) return -1;

    uint64_t now = Now();
    LoadingScreen* overlay = GetLoadingOverlay();
    if (overlay != nullptr && overlay->GetState() != kLoadingHidden) return UpdateLoading(*overlay);
    return UpdateSteps(now);
}

int64_t MicrosecondsUntilNextFrame() {
    if (MenuManager::GetState().sleepCount > 0) return static_cast<int64_t>(kFixedStepMicroseconds);
    LoadingScreen* overlay = GetLoadingOverlay();
    if (overlay != nullptr && overlay->GetState() != kLoadingHidden) return overlay->MicrosecondsUntilFrameDue();
    return MicrosecondsUntilNextStep();
}

int64_t MicrosecondsUntilNextStep() {
    uint64_t due = MenuManager::GetState().stepClock + kFixedStepMicroseconds;
    // The unsigned difference wraps when the step is overdue, and the cast makes it negative: due
    // 1000 and now 1500 give -500.
    return static_cast<int64_t>(due - Now());
}
