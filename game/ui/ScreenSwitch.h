#pragma once
// How a screen asks for the next one: the screen stack lives above the
// screens, so it installs its switch here while it is set up. Main thread only.

#include "game/ui/MenuId.h"

using ScreenSwitcher = void (*)(MenuId id);

// Null removes it.
void SetScreenSwitcher(ScreenSwitcher switcher);
// Hands the request to the installed switch (carried out at the stack's
// next frame update); nothing without one.
void SwitchToScreen(MenuId id);
// The same for a push over the current screen.
void SetScreenPusher(ScreenSwitcher pusher);
void PushScreen(MenuId id);
// The same for a pop of the current screen, back to the one under it.
using ScreenPopper = void (*)();
void SetScreenPopper(ScreenPopper popper);
void PopScreen();
// The screen that was current before the last change (after a pop, the
// popped one), as the stack reports it; kMenuNone without a source or a change.
void SetPreviousScreenSource(MenuId (*source)());
MenuId GetPreviousScreenId();
// The stack's busy count, raised while a screen waits on the platform; the
// stack installs both (null removes them), nothing without them.
void SetScreenBusyHooks(void (*begin)(), void (*end)());
void BeginScreenBusy();
void EndScreenBusy();
