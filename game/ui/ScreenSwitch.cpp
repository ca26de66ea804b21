#include "game/ui/ScreenSwitch.h"

namespace {
ScreenSwitcher g_switcher = nullptr;
}  // namespace

void SetScreenSwitcher(ScreenSwitcher switcher) { g_switcher = switcher; }

void SwitchToScreen(MenuId id) {
    if (g_switcher != nullptr) g_switcher(id);
}
