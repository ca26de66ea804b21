// The render statistics page: its text lines, the texture column's stop at
// the first quiet unit, the graphs' samples and their layout.

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/debug/RenderStatsPanel.h"
#include "engine/render/RenderStats.h"

namespace {

// Fields not set here stay zero through the empty braces. Only the spot overflow is raised, so the
// lights line must end in 0/1/0, and the texture changes are all quiet.
RenderStats SampleStats() {
    RenderStats stats{};
    stats.renderTargetChanges = 2;
    stats.shaderChanges = 5;
    stats.scenes = 3;
    stats.draws = 41;
    stats.triangles = 1200;
    stats.vertices = 3600;
    stats.pointLights = 4;
    stats.spotLights = 1;
    stats.directionalLights = 2;
    stats.spotOverflow = 1;
    return stats;
}

}  // namespace

TEST(RenderStatsPanel, CounterLines) {
    const RenderStats stats = SampleStats();
    // Indexed by line number, so the order is the order on the page. The last line reads
    // point/spot/directional, first the counts 4/1/2 and then the overflows in the same order.
    const char* const want[kRenderStatsTextLines] = {
        "2 RT swaps",
        "5 shader swaps",
        "3 scenes",
        "41 draws",
        "1200 tris",
        "3600 verts",
        "4/1/2 lights (overflow? 0/1/0)",
    };
    for (int line = 0; line < kRenderStatsTextLines; ++line) {
        char text[128];
        RenderStatsPanel::FormatLine(text, sizeof(text), stats, line);
        EXPECT_STREQ(text, want[line]) << "line " << line;
    }
}

TEST(RenderStatsPanel, TextureColumnStopsAtTheFirstQuietUnit) {
    RenderStats stats{};
    // The marker text shows that a refused line leaves the caller's buffer alone: it must still be
    // there after both calls that return false.
    char text[64] = "untouched";
    stats.textureChanges[1] = 9;
    EXPECT_FALSE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 0));
    EXPECT_FALSE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 1)) << "unit 0 had none";
    EXPECT_STREQ(text, "untouched");

    stats.textureChanges[0] = 7;
    // Units 0 and 1 hold 7 and 9 by now and each later unit holds its own number, so there is no
    // gap and unit 15 must print 15.
    for (int unit = 2; unit < kRenderStatsTextureUnits; ++unit) stats.textureChanges[unit] = unit;
    ASSERT_TRUE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 0));
    EXPECT_STREQ(text, "7 texture swaps");
    ASSERT_TRUE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 15));
    EXPECT_STREQ(text, "15 texture swaps");
    EXPECT_FALSE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 16)) << "16 units at most";
    // Unit 5 still counts 5 changes, but a zero at unit 4 ends the column before it.
    stats.textureChanges[4] = 0;
    EXPECT_FALSE(RenderStatsPanel::FormatTextureLine(text, sizeof(text), stats, 5));
}

TEST(RenderStatsPanel, GraphsSampleThePreviousFrame) {
    RenderStatsPanel panel;
    EXPECT_EQ(panel.id, 3);
    const char* const titles[kRenderStatsGraphs] = {"# Shaders", "# Draws", "# Tris", "# Verts"};
    const uint32_t colors[kRenderStatsGraphs] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFF00FFFFu};
    for (int i = 0; i < kRenderStatsGraphs; ++i) {
        EXPECT_STREQ(panel.graphs[i].title, titles[i]);
        EXPECT_EQ(panel.graphs[i].capacity, 120);
        EXPECT_EQ(panel.graphs[i].lineColor, colors[i]) << "graph " << i;
        EXPECT_EQ(panel.graphs[i].backgroundColor, 0x40000000u);
    }

    BeginRenderStatsFrame();
    *CurrentRenderStats = SampleStats();
    EndRenderStatsFrame();
    BeginRenderStatsFrame();  // the sample frame is now the previous one
    // Written into the frame in progress. Update must not pick it up: the draws graph has to show
    // 41 from the finished frame, not 999.
    CurrentRenderStats->draws = 999;
    panel.Update(1.0f / 60);
    EndRenderStatsFrame();
    // Same order as the titles: shader changes, draws, triangles, vertices.
    const float want[kRenderStatsGraphs] = {5, 41, 1200, 3600};
    for (int i = 0; i < kRenderStatsGraphs; ++i) {
        ASSERT_EQ(panel.graphs[i].count, 1);
        EXPECT_EQ(panel.graphs[i].samples[0], want[i]) << titles[i];
    }
}

TEST(RenderStatsPanel, GraphsFollowTheTargetHeight) {
    // Left edges at a height of 720: steps of 300 with graphs 240 wide leave gaps of 60. At 1080
    // the scale is 1.5, so graph 1 sits at x 525, y 750 and measures 360 by 300.
    const float xs720[kRenderStatsGraphs] = {50, 350, 650, 950};
    for (float height : {720.0f, 1080.0f}) {
        const float s = height / 720;
        for (int i = 0; i < kRenderStatsGraphs; ++i) {
            float rect[4];
            RenderStatsPanel::GetGraphRect(i, height, rect);
            EXPECT_FLOAT_EQ(rect[0], xs720[i] * s) << height << " graph " << i;
            EXPECT_FLOAT_EQ(rect[1], 500 * s);
            EXPECT_FLOAT_EQ(rect[2], 240 * s);
            EXPECT_FLOAT_EQ(rect[3], 200 * s);
        }
    }
}
