// Carrying out screen requests and finishing the change on a beat.

#include "engine/platform/os/Log.h"
#include "game/app/FrameUpdate.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/app/MenuManager_local.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MenuScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/clock/BeatListener.h"

namespace MenuManager {
namespace {
// Finishes a change on the first beat after the loading overlay is done.
class ChangeFinisher : public BeatListener {
public:
    void OnTick(uint32_t) override;
};

ChangeFinisher g_finisher;

void StopScreen(MenuScreen* screen) {
    StopSlotRumble(0);
    screen->Stop();
    screen->Unload();
}

// A new change starts over: what an unfinished one had reached no longer holds.
void BeginChange() {
    State& state = GetState();
    state.loadDone = false;
    if (LoadingScreen* overlay = GetLoadingOverlay()) {
        overlay->EnableTips(state.current->GetMenuId() == kMenuGame);
        overlay->Show();
    }
}

bool CarryOutPop() {
    State& state = GetState();
    state.requestOp = kRequestNone;
    // A push or switch requested earlier in the frame does not follow the pop.
    state.requestTarget = nullptr;
    int count = state.stack.Num();
    if (count < 2) {
        LogMessage("MenuManager: pop with %d screens on the stack ignored", count);
        return false;
    }
    MenuScreen* top = state.stack[count - 1];
    state.stack.RemoveIndex(count - 1);
    state.active = false;
    StopScreen(top);
    state.previous = top;
    state.current = state.stack[count - 2];
    state.resume = true;
    BeginChange();
    return true;
}

bool CarryOutPushOrSwitch() {
    State& state = GetState();
    if (state.requestOp == kRequestSwitch) {
        StopAllScreens();
    } else if (state.current != nullptr) {
        state.active = false;
        state.current->OnCovered();
    }
    state.stack.Append(state.requestTarget);
    state.requestOp = kRequestNone;
    state.previous = state.current;
    state.current = state.requestTarget;
    state.requestTarget = nullptr;
    // The new top is loaded and started even when a pop's resume was under way.
    state.resume = false;
    BeginBusy();
    state.current->Load();
    BeginChange();
    return true;
}

void ChangeFinisher::OnTick(uint32_t) {
    State& state = GetState();
    if (!state.loadDone || state.current == nullptr) return;
    state.loadDone = false;
    if (LoadingScreen* overlay = GetLoadingOverlay()) overlay->Clear();
    if (state.resume) {
        state.resume = false;
        state.current->OnResumed();
    } else {
        state.current->Start();
        EndBusy();
        LogMessage("screen %d started at step %llu", static_cast<int>(state.current->GetMenuId()),
                   static_cast<unsigned long long>(GetFixedStepNumber()));
    }
    state.active = true;
    // The loading time is not caught up.
    state.stepClock = static_cast<uint64_t>(GetFrameTicks());
    state.current->Update(0.0f);
    state.current->PostUpdate(0.0f);
}
}  // namespace

bool CarryOutRequest() {
    State& state = GetState();
    if (state.requestOp == kRequestPop) return CarryOutPop();
    if (state.requestOp == kRequestPush || state.requestOp == kRequestSwitch) return CarryOutPushOrSwitch();
    return false;
}

void StopAllScreens() {
    State& state = GetState();
    state.active = false;
    while (state.stack.Num() > 0) {
        int top = state.stack.Num() - 1;
        StopScreen(state.stack[top]);
        state.stack.RemoveIndex(top);
    }
}

BeatListener* GetBeatListener() { return &g_finisher; }

}  // namespace MenuManager
