#include "engine/render/RenderStats.h"

#include <cstring>

RenderStats* CurrentRenderStats = nullptr;

namespace {

RenderStats s_records[2];
int s_index = 0;

}  // namespace

const RenderStats& GetPreviousRenderStats() { return s_records[s_index ^ 1]; }

void BeginRenderStatsFrame() {
    s_index ^= 1;
    CurrentRenderStats = &s_records[s_index];
    std::memset(CurrentRenderStats, 0, sizeof(RenderStats));
}

void EndRenderStatsFrame() { CurrentRenderStats = nullptr; }
