/*
 * Keeps renderer counts in two records that swap roles at each frame start.
 */
#include "engine/render/RenderStats.h"

#include <cstring>

RenderStats* CurrentRenderStats = nullptr;

namespace {

RenderStats g_records[2];
int g_index = 0;

}  // namespace

const RenderStats& GetPreviousRenderStats() { return g_records[g_index ^ 1]; }

void BeginRenderStatsFrame() {
    // XOR flips 0 and 1, leaving the finished frame's counts intact.
    g_index ^= 1;
    CurrentRenderStats = &g_records[g_index];
    std::memset(CurrentRenderStats, 0, sizeof(RenderStats));
}

void EndRenderStatsFrame() { CurrentRenderStats = nullptr; }
