// TEMPORARY until the container lands.
#include "engine/platform/SaveSlot.h"
bool SaveSlot::WriteFile() { return false; }
bool SaveSlot::ReadFile() { ReleaseData(); return false; }
