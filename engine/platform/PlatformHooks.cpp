#include "engine/platform/PlatformHooks.h"

#include "engine/platform/UserDirectories.h"

// The load thread is not built yet: its steps do nothing beyond the user
// directories.
void InitFileRequests(const PlatformConfig& config) { InitUserDirectories(config); }
void UpdateFileRequests() {}
void CancelFileRequests() {}
