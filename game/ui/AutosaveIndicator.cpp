#include "game/ui/AutosaveIndicator.h"

namespace {
bool g_shown = false;
}

namespace AutosaveIndicator {

void Show() { g_shown = true; }
void Finish() { g_shown = false; }
bool IsShown() { return g_shown; }

}  // namespace AutosaveIndicator
