#include "game/ui/ScreenSwitch.h"

namespace {
ScreenSwitcher g_switcher = nullptr;
ScreenSwitcher g_pusher = nullptr;
ScreenPopper g_popper = nullptr;
MenuId (*g_previousSource)() = nullptr;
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

MenuId GetPreviousScreenId() { return g_previousSource != nullptr ? g_previousSource() : kMenuNone; }
