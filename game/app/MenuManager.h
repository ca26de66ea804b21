#pragma once
// The screen stack. Screens are addressed by id (ScreenTable.h); the stack
// records requests to switch, push or pop and carries them out at the start
// of the next frame update (FrameUpdate.h): the loading overlay plays while
// the new top screen loads, and the change finishes on the next beat of the
// stack's own front-end beat clock once the overlay is done. Main thread only.

#include "game/ui/MenuId.h"

class BeatClock;
class MenuScreen;

namespace MenuManager {

// Inits every screen in id order, starts the front-end beat clock (160 BPM,
// 4 beats per bar) and empties the stack. Screen changes play the loading
// overlay (LoadingOverlay.h), which must exist by the first one.
void Init();
// Stops and unloads every stacked screen, top first, shuts every screen down
// in id order and deletes the front-end beat clock.
void Shutdown();

// The current screen's id; kMenuNone when there is none.
MenuId GetCurrentMenuId();
// The current screen once it has been started or resumed, else null.
MenuScreen* GetActiveMenu();
// The screen of an id; null for 18 and for ids outside 0..23.
MenuScreen* GetMenu(MenuId id);
// The screen that was current before the last change (after a pop, the
// popped one); null before the first change.
MenuScreen* GetPreviousMenu();
bool IsAsleep();
bool IsFocusLost();
// The current screen's answer; false without one.
bool IsGameRunning();
int GetStackDepth();
// Screens the stack holds before it grows.
int GetStackCapacity();
// Created by Init; menus read its periods and listen to its beats.
BeatClock* GetFrontEndBeatClock();

// Requests, carried out by the next frame update; a later one in the same
// frame replaces an earlier one. A request for id 18 or an id outside
// 0..23 is logged and ignored, and so is a pop with fewer than two screens
// on the stack when it is carried out.
void SwitchTo(MenuId id);
void Push(MenuId id);
void Pop();

// Drawing, forwarded to the current screen once it is active.
bool WantsDepthOfField();
void RenderScene();
void RenderShadows();
// Without an active screen (and smallView false) draws the loading overlay;
// then always the debug page and the popups.
void RenderOverlay(bool smallView);

// The first loss of the window focus pauses the active in-game screen; a
// gain clears the count.
void OnFocusLost();
void OnFocusGained();
// The first sleep pauses the active in-game screen and ends the running
// fixed steps; returns the number of sleeps not yet matched by a wake.
int OnSleep();
// The last wake moves the step clock over the slept time in whole steps, so
// it is not caught up, and the frame clock to now.
void OnWake();
void BeginBusy();
void EndBusy();

}  // namespace MenuManager
