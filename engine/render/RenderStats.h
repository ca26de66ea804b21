#pragma once
// Per-frame renderer counters.
//
// Two records are used in turn: the current frame counts into one while the
// other keeps the previous frame's counts for the statistics panel. Main
// thread only.

#include <cstdint>

constexpr int kRenderStatsTextureUnits = 16;

struct RenderStats {
    int32_t renderTargetChanges;
    int32_t shaderChanges;
    int32_t textureChanges[kRenderStatsTextureUnits];  // per texture unit 0-15
    int32_t scenes;
    int32_t draws;
    int32_t triangles;
    int32_t vertices;
    // The largest number of lights of each kind handed to the device in one
    // scene of the frame.
    int32_t pointLights;
    int32_t spotLights;
    int32_t directionalLights;
    // 1 when a draw had more lights of that kind than its shader variant takes.
    uint8_t pointOverflow;
    uint8_t spotOverflow;
    uint8_t directionalOverflow;
};

// The record counted into during a frame; null outside a frame.
extern RenderStats* CurrentRenderStats;

// The counts of the frame before the current one.
const RenderStats& GetPreviousRenderStats();

// Start of a frame: switches to the other record, zeroes it and makes it current.
void BeginRenderStatsFrame();
// End of a frame: CurrentRenderStats becomes null; the counts stay readable.
void EndRenderStatsFrame();
