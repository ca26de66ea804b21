#include "engine/platform/PlatformHooks.h"

// Input and display modes are not built yet: their steps do
// nothing.
void InitInput(const PlatformConfig&) {}
void PumpInput() {}
void ShutdownInput() {}
void ResetDisplayModeFlag() {}
