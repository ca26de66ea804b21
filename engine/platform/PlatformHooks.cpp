#include "engine/platform/PlatformHooks.h"

#include "engine/platform/UserDirectories.h"

// Input, the load thread and display modes are not built yet: their steps do
// nothing.
void InitInput(const PlatformConfig&) {}
void PumpInput() {}
void ShutdownInput() {}
void InitFileRequests(const PlatformConfig& config) { InitUserDirectories(config); }
void UpdateFileRequests() {}
void CancelFileRequests() {}
void ResetDisplayModeFlag() {}
