#pragma once
// The memory statistics page (debug panel 5): the allocation count and the
// kilobytes in use from MemoryStats as text and as two rolling graphs of 240
// samples, one sample per fixed step.

#include "engine/platform/debug/DebugGraph.h"
#include "engine/platform/debug/DebugPanel.h"

class MemoryStatsPanel : public DebugPanel {
public:
    MemoryStatsPanel();
    ~MemoryStatsPanel() override = default;

    // One sample to each graph: the allocation count and whole kilobytes in use.
    void Update(float dt) override;
    // Narrows both graphs' ranges to what they hold.
    void Activate() override;
    // The two text lines at the top left, the graphs below, all scaled by
    // the render target's height / 720.
    void Draw() override;

    // Where a graph (0 allocations, 1 memory) goes at a target height:
    // x, y, width, height in pixels.
    static void GetGraphRect(int graph, float targetHeight, float rect[4]);

    DebugGraph allocationsGraph;
    DebugGraph memoryGraph;
};
