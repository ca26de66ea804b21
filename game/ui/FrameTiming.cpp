#include "game/ui/FrameTiming.h"

void BeginFrameTiming() {}

void EndFrameTiming(bool) {}
