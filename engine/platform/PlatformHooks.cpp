#include "engine/platform/PlatformHooks.h"

// The load thread is not built yet: its steps do nothing.
void InitFileRequests(const PlatformConfig&) {}
void UpdateFileRequests() {}
void CancelFileRequests() {}
