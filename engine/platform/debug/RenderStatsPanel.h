#pragma once
// The render statistics page (debug panel 3): the previous frame's
// RenderStats as text, and rolling graphs of 120 samples of its shader
// changes, draws, triangles and vertices, one sample per fixed step.
// RenderInit registers it with the debug panels, which own it.

#include "engine/platform/debug/DebugGraph.h"
#include "engine/platform/debug/DebugPanel.h"

struct RenderStats;

constexpr int kRenderStatsGraphs = 4;
constexpr int kRenderStatsTextLines = 7;

// Black at a quarter opacity, behind the four graphs.
extern uint32_t RenderStatsGraphBackground;

class RenderStatsPanel : public DebugPanel {
public:
    RenderStatsPanel();
    ~RenderStatsPanel() override = default;

    // One sample from the previous frame's record to each graph.
    void Update(float dt) override;
    // Narrows every graph's range to what it holds.
    void Activate() override;
    // The counters at the top left, the texture changes per unit in a second
    // column, the graphs below; scaled by the render target's height / 720.
    void Draw() override;

    // Text line (0 to kRenderStatsTextLines - 1) of the counters column.
    static void FormatLine(char* out, int size, const RenderStats& stats, int line);
    // The texture column's line for a unit; false (out untouched) from the
    // first unit without changes on, so a unit after a quiet one is not listed.
    static bool FormatTextureLine(char* out, int size, const RenderStats& stats, int unit);
    // x, y, width, height of a graph (0 to 3) at a target height.
    static void GetGraphRect(int graph, float targetHeight, float rect[4]);

    DebugGraph graphs[kRenderStatsGraphs];  // shaders, draws, tris, verts
};
