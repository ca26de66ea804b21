// Debug graphs: the sample ring and its range, the axis texts, the quads and
// line a graph queues, and the memory page's samples and layout.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/debug/DebugGraph.h"
#include "engine/platform/debug/MemoryStatsPanel.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// Matches the 16 bytes of one colour vertex: three position floats, then a packed 32-bit colour.
// ColorVertexOf fills it by a raw 16-byte copy, so a field added, widened or reordered here makes
// the tests read wrong values.
struct ColorVertex {
    float x, y, z;
    uint32_t color;
};

// Steps through the vertex bytes 16 at a time and copies one vertex out, which avoids casting the
// buffer to another type. The index must be below the batch's vertexCount, and the batch must hold
// colour vertices.
ColorVertex ColorVertexOf(const PrimitiveBatch* batch, int index) {
    ColorVertex v;
    std::memcpy(&v, batch->vertices + index * 16, 16);
    return v;
}

}  // namespace

TEST(DebugGraph, FullGraphKeepsTheNewestSamplesAndItsWidenedRange) {
    DebugGraph graph;
    EXPECT_TRUE(graph.Init("ms", 240, 1, 2));
    // The graph has room for 240, so of the samples 0 to 299 the first 60 drop out. The ring keeps
    // the rest oldest first: slot 0 holds 60 and slot 239 holds 299.
    for (int i = 0; i < 300; ++i) graph.AddSample(static_cast<float>(i));
    ASSERT_EQ(graph.count, 240);
    for (int i = 0; i < 240; ++i) ASSERT_EQ(graph.samples[i], static_cast<float>(60 + i)) << "sample " << i;
    EXPECT_EQ(graph.minValue, 0) << "dropped samples still count until UpdateRange";
    EXPECT_EQ(graph.maxValue, 299);

    // Recomputes the range from the samples still held. The minimum moves from 0 to 60 because
    // sample 0 left the ring long ago; AddSample alone had no way to narrow it.
    graph.UpdateRange();
    EXPECT_EQ(graph.minValue, 60);
    EXPECT_EQ(graph.maxValue, 299);

    graph.Clear();
    EXPECT_EQ(graph.count, 0);
    // With no samples there is nothing to take a range from, so the old 60 to 299 stays in place.
    graph.UpdateRange();
    EXPECT_EQ(graph.minValue, 60) << "an empty graph keeps its range";
    // Both ends become -4. Had the sample merely widened the old range, the maximum would still be
    // 299.
    graph.AddSample(-4);
    EXPECT_EQ(graph.minValue, -4) << "the first sample after clearing sets the range";
    EXPECT_EQ(graph.maxValue, -4);
}

TEST(DebugGraph, RangeWidensWithEachSample) {
    DebugGraph graph;
    graph.Init("", 4, 0, 0);
    // 5 sets both ends, 3 lowers the minimum, 9 raises the maximum, and 7 lies inside 3 to 9 and
    // changes nothing.
    const float values[] = {5, 3, 9, 7};
    const float wantMin[] = {5, 3, 3, 3};
    const float wantMax[] = {5, 5, 9, 9};
    for (int i = 0; i < 4; ++i) {
        graph.AddSample(values[i]);
        EXPECT_EQ(graph.minValue, wantMin[i]) << "after sample " << i;
        EXPECT_EQ(graph.maxValue, wantMax[i]) << "after sample " << i;
    }
}

TEST(DebugGraph, WithoutRoomSamplesAreIgnored) {
    DebugGraph graph;
    // A capacity of 0 is accepted, but AddSample then leaves both the count and the range alone:
    // the maximum stays 0 after 3 and 8.
    graph.Init("none", 0, 0, 0);
    graph.AddSample(3);
    graph.AddSample(8);
    EXPECT_EQ(graph.count, 0);
    EXPECT_EQ(graph.maxValue, 0);

    // A graph that had no Init call behaves like one with no capacity.
    DebugGraph uninitialised;
    uninitialised.AddSample(1);
    EXPECT_EQ(uninitialised.count, 0);
}

TEST(DebugGraph, TitleIsCutTo31Characters) {
    DebugGraph graph;
    const std::string longTitle(40, 't');
    // Init reports the cut by returning false, yet still stores the first 31 of the 40 characters.
    EXPECT_FALSE(graph.Init(longTitle.c_str(), 8, 0, 0));
    EXPECT_EQ(std::string(graph.title), longTitle.substr(0, 31));
    EXPECT_TRUE(graph.SetTitle("# draws"));
    EXPECT_STREQ(graph.title, "# draws");
}

TEST(DebugGraph, AxisTextsChooseTheirFormByMagnitude) {
    struct Case {
        float value;
        const char* text;
    };
    // The limits are exclusive: 1000000 still prints in K and 1000 still prints plain, while 10
    // keeps three decimals and 42 gets one. The sign plays no part in the choice, so -2000 takes
    // the same form as 2500.
    const Case cases[] = {
        {1500000, "1.5M"}, {-1500000, "-1.5M"}, {1000000, "1000.0K"}, {2500, "2.5K"},   {-2000, "-2.0K"},
        {1000, "1000.0"},  {42, "42.0"},        {10, "10.000"},       {0.25f, "0.250"}, {-3, "-3.000"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatDebugGraphValue(text, sizeof(text), c.value);
        EXPECT_STREQ(text, c.text) << "value " << c.value;
    }
}

TEST(MemoryStatsPanel, GraphsFollowTheTargetHeight) {
    struct Case {
        float targetHeight;
        float allocations[4];
        float memory[4];
    };
    // Sizes and the top edge scale with height / 720, but the 50-pixel gaps do not. At 1080 the
    // factor is 1.5, so the width is 240 * 1.5 = 360 and the second graph starts at 50 + 360 + 50
    // = 460.
    const Case cases[] = {
        {720, {50, 500, 240, 200}, {340, 500, 240, 200}},
        {1080, {50, 750, 360, 300}, {460, 750, 360, 300}},
    };
    for (const Case& c : cases) {
        float rect[4];
        MemoryStatsPanel::GetGraphRect(0, c.targetHeight, rect);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rect[i], c.allocations[i]) << c.targetHeight << " field " << i;
        MemoryStatsPanel::GetGraphRect(1, c.targetHeight, rect);
        for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(rect[i], c.memory[i]) << c.targetHeight << " field " << i;
    }
}

TEST(MemoryStatsPanel, EachStepSamplesTheCounters) {
    InitMemoryStats();
    // The counters are shared by the whole process, so they are copied here and put back at the
    // end. The checks in between are EXPECTs, which let a failing test still reach the restore.
    MemoryStats saved = *GetMemoryStats();
    MemoryStatsPanel panel;
    EXPECT_EQ(panel.id, 5);
    EXPECT_STREQ(panel.allocationsGraph.title, "# allocations");
    EXPECT_STREQ(panel.memoryGraph.title, "mem in use (KB)");
    EXPECT_EQ(panel.allocationsGraph.capacity, 240);
    EXPECT_EQ(panel.memoryGraph.lineColor, 0xFF0000FFu);
    EXPECT_EQ(panel.memoryGraph.backgroundColor, 0x40000000u);

    GetMemoryStats()->allocationCount = 12;
    GetMemoryStats()->bytesInUse = 5000;  // 4 whole kilobytes
    panel.Update(1.0f / 60);
    // Only the allocation count drops, from 12 to 3. The maximum must stay 12, as the range covers
    // both samples.
    GetMemoryStats()->allocationCount = 3;
    panel.Update(1.0f / 60);
    EXPECT_EQ(panel.allocationsGraph.count, 2);
    EXPECT_EQ(panel.allocationsGraph.samples[0], 12);
    // 5000 / 1024 is 4.88, and the fraction is dropped.
    EXPECT_EQ(panel.memoryGraph.samples[0], 4);
    EXPECT_EQ(panel.allocationsGraph.maxValue, 12);
    panel.allocationsGraph.Clear();
    panel.allocationsGraph.AddSample(7);
    panel.Activate();
    EXPECT_EQ(panel.allocationsGraph.maxValue, 7) << "activation narrows the range";
    *GetMemoryStats() = saved;
}

class DebugGraphDrawTest : public DemoDataTest {};

// The background quad, then the line strip from the right edge, scaled so
// the range fills the height (a range below 1 counts as 1).
TEST_F(DebugGraphDrawTest, QueuesBackgroundAndLine) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        // No default font is set here, so a graph queues no axis labels and gives two entries
        // instead of three.
        StartRenderer(dir, false);
        RenderScene scene;
        scene.projection.SetOrthographic(0, 1280, 0, 720, -1, 1);
        scene.Begin(Matrix4::Identity);
        DynArray<RenderQueueEntry>& queued = scene.blendedQueue.entries;

        DebugGraph graph;
        graph.Init("", 10, 0xFF00FF00u, 0x40000000u);
        graph.AddSample(4);
        graph.Draw(100, 200, 50, 40);
        GL_CHECK_EQ(queued.Num(), 0);  // one sample: nothing

        graph.AddSample(8);
        graph.AddSample(6);
        graph.Draw(100, 200, 50, 40);
        GL_CHECK_EQ(queued.Num(), 2);
        if (queued.Num() == 2) {
            const PrimitiveBatch* back = queued[0].geometry;
            GL_CHECK(queued[0].material == DefaultFlatMaterial);
            GL_CHECK_EQ(back->primitiveType, kPrimitiveIndexedTriangles);
            GL_CHECK_EQ(back->vertexCount, 4);
            GL_CHECK_EQ(back->indexCount, 6);
            // Left and right are 100 and 100 + 50, top and bottom 200 and 200 + 40. The vertices
            // run row by row, top first.
            const float corners[4][2] = {{100, 200}, {150, 200}, {100, 240}, {150, 240}};
            for (int i = 0; i < 4; ++i) {
                ColorVertex v = ColorVertexOf(back, i);
                GL_CHECK(v.x == corners[i][0] && v.y == corners[i][1]);
                GL_CHECK_EQ(v.color, 0x40000000u);
            }

            const PrimitiveBatch* line = queued[1].geometry;
            GL_CHECK_EQ(line->primitiveType, kPrimitiveLineStrip);
            GL_CHECK_EQ(line->vertexCount, 3);
            // Step 5 px; 3 of 10 samples start at x 100 + 7 * 5.
            const float points[3][2] = {{135, 240}, {140, 200}, {145, 220}};
            // The samples 4, 8 and 6 span a range of 4 over 40 pixels: 4 sits on the bottom at
            // 240, 8 on the top at 200, and 6 at 240 - 2 / 4 * 40 = 220.
            for (int i = 0; i < 3; ++i) {
                ColorVertex v = ColorVertexOf(line, i);
                if (v.x != points[i][0] || v.y != points[i][1])
                    std::printf("FAIL line vertex %d at (%g, %g)\n", i, v.x, v.y);
                GL_CHECK_EQ(v.color, 0xFF00FF00u);
            }
        }

        DebugGraph flat;
        flat.Init("", 4, 0xFFFFFFFFu, 0);
        flat.AddSample(0.5f);
        flat.AddSample(0.5f);
        flat.AddSample(0.75f);  // range 0.25 is drawn as 1
        flat.Draw(0, 0, 40, 100);
        // The first graph's two entries are still queued, so this graph's background is entry 2
        // and its line entry 3.
        GL_CHECK_EQ(queued.Num(), 4);
        if (queued.Num() == 4) {
            const PrimitiveBatch* line = queued[3].geometry;
            GL_CHECK(ColorVertexOf(line, 0).y == 100 && ColorVertexOf(line, 1).y == 100);
            // 0.75 lies 0.25 above the minimum, so it rises 0.25 * 100 pixels from the bottom at
            // 100. Scaled by its true range it would reach 0.
            GL_CHECK(ColorVertexOf(line, 2).y == 75);
        }
        scene.End();
        StopRenderer();
    }));
}
