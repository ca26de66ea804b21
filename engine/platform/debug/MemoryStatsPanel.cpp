/*
 * Samples the memory statistics on each fixed step, whether or not the page is active, and draws
 * them as text and two graphs. New samples only widen a graph's range, so Activate recomputes it;
 * otherwise a peak that has long scrolled out would still flatten the line. Draw reads the
 * statistics again, so the text can be newer than the last sample.
 */
#include "engine/platform/debug/MemoryStatsPanel.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

namespace {

constexpr int kMemoryGraphSamples = 240;

float TargetHeight() { return static_cast<float>(CurrentGLRenderDevice()->GetTargetHeight()); }

}  // namespace

MemoryStatsPanel::MemoryStatsPanel() : DebugPanel(kDebugPanelMemoryStats) {
    allocationsGraph.Init("# allocations", kMemoryGraphSamples, 0xFF00FF00u, DefaultDebugGraphBackground);
    memoryGraph.Init("mem in use (KB)", kMemoryGraphSamples, 0xFF0000FFu, DefaultDebugGraphBackground);
}

void MemoryStatsPanel::Update(float) {
    const MemoryStats* stats = GetMemoryStats();
    allocationsGraph.AddSample(static_cast<float>(stats->allocationCount));
    memoryGraph.AddSample(static_cast<float>(stats->bytesInUse / 1024));
}

void MemoryStatsPanel::Activate() {
    allocationsGraph.UpdateRange();
    memoryGraph.UpdateRange();
}

void MemoryStatsPanel::GetGraphRect(int graph, float targetHeight, float rect[4]) {
    // The sizes are meant for a height of 720. At 1440, s is 2, so the memory graph starts at x
    // 580 and y 1000 and measures 480 by 400. The 50 and 100 are not scaled, which keeps the gap
    // between the graphs at 50 pixels.
    const float s = targetHeight / 720.0f;
    rect[0] = graph == 0 ? 50.0f : 240.0f * s + 100.0f;
    rect[1] = 500.0f * s;
    rect[2] = 240.0f * s;
    rect[3] = 200.0f * s;
}

void MemoryStatsPanel::Draw() {
    const float height = TargetHeight();
    {
        const MemoryStats* stats = GetMemoryStats();
        TextRenderer text(FontResource::GetDefault(), 20 * height / 720);
        text.SetMatrix(Matrix4::Identity);  // the scene's own y-down units, as the quads
        const float lineHeight = text.GetLineHeight();
        text.DrawFormat(Vector4(10, 10, 0, 0), "%d allocations", static_cast<int>(stats->allocationCount));
        text.DrawFormat(Vector4(10, 10 + lineHeight, 0, 0), "%d / %d KB allocated",
                        static_cast<int>(stats->bytesInUse / 1024), static_cast<int>(stats->bytesTotal / 1024));
    }
    float rect[4];
    GetGraphRect(0, height, rect);
    allocationsGraph.Draw(rect[0], rect[1], rect[2], rect[3]);
    GetGraphRect(1, height, rect);
    memoryGraph.Draw(rect[0], rect[1], rect[2], rect[3]);
}
