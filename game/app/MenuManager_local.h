#pragma once
// The screen stack's state, shared with the frame update.

#include <cstdint>

#include "engine/core/DynArray.h"

class BeatClock;
class BeatListener;
class MenuScreen;

namespace MenuManager {

enum RequestOp {
    kRequestNone = 0,
    kRequestPush = 1,
    kRequestSwitch = 2,
    kRequestPop = 3,
};

struct State {
    DynArray<MenuScreen*> stack;  // bottom first; the screens are not owned
    MenuScreen* current = nullptr;
    bool active = false;  // current has been started or resumed and not stopped
    MenuScreen* previous = nullptr;
    RequestOp requestOp = kRequestNone;
    MenuScreen* requestTarget = nullptr;  // push and switch
    bool resume = false;                  // the change under way resumes the screen below a pop
    bool loadDone = false;                // the loading overlay has finished; start on the next beat
    bool stopSteps = false;               // ends the current run of fixed steps
    int busyCount = 0;
    int focusLossCount = 0;
    int sleepCount = 0;
    uint64_t frameClock = 0;  // microseconds up to which the beat clock has run
    uint64_t stepClock = 0;   // microseconds up to which fixed steps have run
    BeatClock* beatClock = nullptr;
};

State& GetState();

// Carries out a pending request; true when a change was started (the frame
// then draws nothing), false when none was pending or it was ignored.
bool CarryOutRequest();
// Stops and unloads every stacked screen, top first, and empties the stack.
void StopAllScreens();
// The listener on the front-end beat clock that finishes changes.
BeatListener* GetBeatListener();

}  // namespace MenuManager
