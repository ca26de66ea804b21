/*
 * Hands each read of the frame clock to a replaceable function pointer, or to GetTicks().
 */
#include "game/ui/FrameTicks.h"

#include "engine/platform/os/Timer.h"

namespace {
FrameTickSource g_source = nullptr;
}  // namespace

int64_t GetFrameTicks() { return g_source != nullptr ? g_source() : GetTicks(); }

void SetFrameTickSource(FrameTickSource source) { g_source = source; }
