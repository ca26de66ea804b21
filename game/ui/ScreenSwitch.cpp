/*
 * Forwards screen changes, pushes, pops and busy notices to functions registered at run time, so
 * that screens need not know who carries them out. Until a function is registered, or after null
 * is set, a request does nothing.
 */
#include "game/ui/ScreenSwitch.h"

namespace {
ScreenSwitcher g_switcher = nullptr;
ScreenSwitcher g_pusher = nullptr;
ScreenPopper g_popper = nullptr;
MenuId (*g_previousSource)() = nullptr;
void (*g_beginBusy)() = nullptr;
void (*g_endBusy)() = nullptr;
}  // namespace

void SetScreenSwitcher(ScreenSwitcher switcher) { g_switcher = switcher; }

void SwitchToScreen(MenuId id) {
    if (g_switcher != nullptr) g_switcher(id);
}

void SetScreenPusher(ScreenSwitcher pusher) { g_pusher = pusher; }

void PushScreen(MenuId id) {
    if (g_pusher != nullptr) g_pusher(id);
}

void SetScreenPopper(ScreenPopper popper) { g_popper = popper; }

void PopScreen() {
    if (g_popper != nullptr) g_popper();
}

void SetPreviousScreenSource(MenuId (*source)()) { g_previousSource = source; }

// Without a source the answer is kMenuNone, so callers must expect that value.
MenuId GetPreviousScreenId() { return g_previousSource != nullptr ? g_previousSource() : kMenuNone; }

// Both hooks are replaced together, so a begin stays paired with its own end.
void SetScreenBusyHooks(void (*begin)(), void (*end)()) {
    g_beginBusy = begin;
    g_endBusy = end;
}

void BeginScreenBusy() {
    if (g_beginBusy != nullptr) g_beginBusy();
}

void EndScreenBusy() {
    if (g_endBusy != nullptr) g_endBusy();
}
