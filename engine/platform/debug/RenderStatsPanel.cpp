/*
 * Shows the previous frame's render counters as text and as four graphs. Update feeds the graphs
 * on fixed steps even while another panel is active, and Draw reads the record again for the text.
 * The wording and the layout sit in static functions that draw nothing; Draw loops over them and
 * passes the results on. A graph is known only by its index, so the constructor's titles and
 * Update's samples must keep the same order.
 */
#include "engine/platform/debug/RenderStatsPanel.h"

#include "engine/core/Image.h"
#include "engine/core/Str.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

uint32_t RenderStatsGraphBackground = PackColor(0, 0, 0, 64);

namespace {

constexpr int kRenderStatsGraphSamples = 120;

}  // namespace

RenderStatsPanel::RenderStatsPanel() : DebugPanel(kDebugPanelRenderStats) {
    graphs[0].Init("# Shaders", kRenderStatsGraphSamples, PackColor(255, 0, 0, 255), RenderStatsGraphBackground);
    graphs[1].Init("# Draws", kRenderStatsGraphSamples, PackColor(0, 255, 0, 255), RenderStatsGraphBackground);
    graphs[2].Init("# Tris", kRenderStatsGraphSamples, PackColor(0, 0, 255, 255), RenderStatsGraphBackground);
    graphs[3].Init("# Verts", kRenderStatsGraphSamples, PackColor(255, 255, 0, 255), RenderStatsGraphBackground);
}

void RenderStatsPanel::Update(float) {
    const RenderStats& stats = GetPreviousRenderStats();
    graphs[0].AddSample(static_cast<float>(stats.shaderChanges));
    graphs[1].AddSample(static_cast<float>(stats.draws));
    graphs[2].AddSample(static_cast<float>(stats.triangles));
    graphs[3].AddSample(static_cast<float>(stats.vertices));
}

void RenderStatsPanel::Activate() {
    // AddSample never narrows a range, so old peaks are dropped here, when the page is opened.
    for (DebugGraph& graph : graphs) graph.UpdateRange();
}

void RenderStatsPanel::FormatLine(char* out, int size, const RenderStats& stats, int line) {
    switch (line) {
        case 0:
            StrFormat(out, size, "%d RT swaps", stats.renderTargetChanges);
            break;
        case 1:
            StrFormat(out, size, "%d shader swaps", stats.shaderChanges);
            break;
        case 2:
            StrFormat(out, size, "%d scenes", stats.scenes);
            break;
        case 3:
            StrFormat(out, size, "%d draws", stats.draws);
            break;
        case 4:
            StrFormat(out, size, "%d tris", stats.triangles);
            break;
        case 5:
            StrFormat(out, size, "%d verts", stats.vertices);
            break;
        default:
            StrFormat(out, size, "%d/%d/%d lights (overflow? %d/%d/%d)", stats.pointLights, stats.spotLights,
                      stats.directionalLights, stats.pointOverflow, stats.spotOverflow, stats.directionalOverflow);
            break;
    }
}

bool RenderStatsPanel::FormatTextureLine(char* out, int size, const RenderStats& stats, int unit) {
    // The upper bound is also what ends Draw's loop when every unit has changes.
    if (unit < 0 || unit >= kRenderStatsTextureUnits) return false;
    // Every unit up to this one must have changes. With counts 3, 0, 5, unit 0 gives a line, unit
    // 1 returns false, and unit 2 does too because the scan meets the 0 first.
    for (int i = 0; i <= unit; ++i)
        if (stats.textureChanges[i] == 0) return false;
    StrFormat(out, size, "%d texture swaps", stats.textureChanges[unit]);
    return true;
}

void RenderStatsPanel::GetGraphRect(int graph, float targetHeight, float rect[4]) {
    const float s = targetHeight / 720.0f;
    // Here the left margin scales as well: graph 2 starts at x 650 for a height of 720 and at 1300
    // for 1440. A step of 300 with a width of 240 leaves a gap of 60 before scaling.
    rect[0] = (50.0f + 300.0f * static_cast<float>(graph)) * s;
    rect[1] = 500.0f * s;
    rect[2] = 240.0f * s;
    rect[3] = 200.0f * s;
}

void RenderStatsPanel::Draw() {
    const float height = static_cast<float>(CurrentGLRenderDevice()->GetTargetHeight());
    const float s = height / 720;
    {
        const RenderStats& stats = GetPreviousRenderStats();
        TextRenderer text(FontResource::GetDefault(), 20 * s);
        text.SetMatrix(Matrix4::Identity);  // the scene's own y-down units, as the quads
        const float lineHeight = text.GetLineHeight();
        // The longest counter line is the one for the lights: six numbers of up to 11 characters
        // and 24 fixed characters take 91 bytes with the terminator.
        char line[128];
        for (int i = 0; i < kRenderStatsTextLines; ++i) {
            FormatLine(line, sizeof(line), stats, i);
            text.DrawText(Vector4(10, 10 + static_cast<float>(i) * lineHeight, 0, 0), line);
        }
        // The loop condition also fills line, so the text is drawn only after a call that returned
        // true.
        for (int unit = 0; FormatTextureLine(line, sizeof(line), stats, unit); ++unit)
            text.DrawText(Vector4(400 * s, 10 + static_cast<float>(unit) * lineHeight, 0, 0), line);
    }
    for (int i = 0; i < kRenderStatsGraphs; ++i) {
        float rect[4];
        GetGraphRect(i, height, rect);
        graphs[i].Draw(rect[0], rect[1], rect[2], rect[3]);
    }
}
