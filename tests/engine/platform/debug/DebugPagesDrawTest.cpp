// The debug pages drawn with the demo data's default font: the text each
// page queues (compared with a reference renderer drawing the expected
// lines), where its graphs go, and the console read back from the window.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/platform/debug/DebugConsole.h"
#include "engine/platform/debug/DebugGraph.h"
#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/debug/EngineDebugPages.h"
#include "engine/platform/debug/MemoryStatsPanel.h"
#include "engine/platform/debug/RenderStatsPanel.h"
#include "engine/platform/debug/ResourceStatsPage.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceStats.h"
#include "tests/engine/platform/debug/DebugDrawSupport.h"

namespace {

// Font sizes and graph positions are multiplied by this in the expected values below, while the
// 10-pixel text margin and the 50-pixel graph gaps are not.
constexpr float kScale = kGLTestWindowSize / 720.0f;  // the pages' scale on the test window

// Reads the leading position floats and returns the second. It relies on the vertex format
// starting with x, y, z, and on the batch having at least one vertex.
float FirstVertexY(const PrimitiveBatch* batch) {
    float position[3];
    std::memcpy(position, batch->vertices, sizeof(position));
    return position[1];
}

// x is the first float of the vertex, so copying a single float is enough.
float FirstVertexX(const PrimitiveBatch* batch) {
    float x;
    std::memcpy(&x, batch->vertices, sizeof(x));
    return x;
}

class DebugPagesDrawTest : public DemoDataTest {};

}  // namespace

// The title centred on the top edge, the minimum right-aligned on the bottom
// edge and the maximum on the top edge, queued between background and line.
TEST_F(DebugPagesDrawTest, GraphLabelsSitBesideTheAxis) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRendererWithDefaultFont(dir);
        WindowScene window;
        DebugGraph graph;
        graph.Init("T", 10, 0xFFFFFFFFu, DefaultDebugGraphBackground);
        graph.AddSample(2);
        graph.AddSample(8);
        graph.Draw(20, 20, 40, 30);
        const DynArray<RenderQueueEntry>& queued = window.scene.blendedQueue.entries;
        // All the labels share one batch, so the queue holds background, text and line.
        GL_CHECK_EQ(queued.Num(), 3);
        if (queued.Num() == 3) {
            GL_CHECK(queued[0].material == DefaultFlatMaterial && queued[2].material == DefaultFlatMaterial);
            GL_CHECK(window.TextInSceneUnits());
            // The graph covers x 20 to 60 and y 20 to 50. The title is centred at 20 + 40 / 2 =
            // 40, and the values end 5 pixels left of the axis, at 15. SameText compares vertex
            // bytes, so the reference must draw the labels in the graph's own order: title,
            // minimum, maximum.
            SameText(
                queued[1].geometry, 20,
                [](TextRenderer& t) {
                    t.Draw(Vector4(40, 20, 0, 0), kTextAlignCenter | kTextAlignBottom, "T");
                    t.Draw(Vector4(15, 50, 0, 0), kTextAlignRight | kTextAlignBottom, "2.000");
                    t.Draw(Vector4(15, 20, 0, 0), kTextAlignRight | kTextAlignTop, "8.000");
                },
                "graph labels");
        }

        DebugGraph untitled;
        untitled.Init("", 10, 0xFFFFFFFFu, 0);
        // The larger sample comes first, which shows that the labels follow the range and not the
        // order of the samples. The empty title must add no vertices, so the reference draws two
        // texts only.
        untitled.AddSample(1500000);
        untitled.AddSample(2500);
        untitled.Draw(20, 20, 40, 30);
        DynArray<const PrimitiveBatch*> text = window.TextBatches();
        GL_CHECK(window.TextInSceneUnits());
        // The first graph's labels are still queued in this scene, so the untitled graph's batch
        // is the second one.
        GL_CHECK_EQ(text.Num(), 2);
        if (text.Num() == 2) {
            SameText(
                text[1], 20,
                [](TextRenderer& t) {
                    t.Draw(Vector4(15, 50, 0, 0), kTextAlignRight | kTextAlignBottom, "2.5K");
                    t.Draw(Vector4(15, 20, 0, 0), kTextAlignRight | kTextAlignTop, "1.5M");
                },
                "untitled graph labels");
        }
        // End flushes the queued draws, so it has to run while the renderer and its font are still
        // up.
        window.scene.End();
        StopRendererWithDefaultFont();
    }));
}

TEST_F(DebugPagesDrawTest, MemoryPageShowsItsCountersAndGraphs) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRendererWithDefaultFont(dir);
        InitMemoryStats();
        MemoryStats* stats = GetMemoryStats();
        stats->allocationCount = 321;
        // The extra 1000 bytes are less than a kilobyte and must vanish from the text, which shows
        // 2048 and not 2049.
        stats->bytesInUse = 2048 * 1024 + 1000;
        stats->bytesTotal = 4096 * 1024;
        MemoryStatsPanel panel;
        // Two updates are the least that work: a graph holding one sample draws nothing, and the
        // check below needs both backgrounds.
        panel.Update(1.0f / 60);
        panel.Update(1.0f / 60);

        WindowScene window;
        panel.Draw();
        // The graphs queue label batches of their own after the page's two lines, so the page has
        // several text batches and only the first is compared.
        ExpectText(
            window, 20 * kScale,
            [](TextRenderer& t) {
                const float h = t.GetLineHeight();
                t.DrawText(Vector4(10, 10, 0, 0), "321 allocations");
                t.DrawText(Vector4(10, 10 + h, 0, 0), "2048 / 4096 KB allocated");
            },
            "memory page lines", true);
        // The two graph backgrounds: colour batches of 4 vertices.
        DynArray<const PrimitiveBatch*> backgrounds;
        for (const RenderQueueEntry& entry : window.scene.blendedQueue.entries)
            if (entry.geometry->kind == kBatchColor && entry.geometry->vertexCount == 4)
                backgrounds.Append(entry.geometry);
        GL_CHECK_EQ(backgrounds.Num(), 2);
        if (backgrounds.Num() == 2) {
            GL_CHECK(FirstVertexX(backgrounds[0]) == 50.0f);
            // The second graph starts after the first one's left gap of 50, its scaled width of
            // 240 and another gap of 50, hence the 100 outside the scaling.
            GL_CHECK(FirstVertexX(backgrounds[1]) == 240 * kScale + 100);
            GL_CHECK(FirstVertexY(backgrounds[1]) == 500 * kScale);
        }
        window.scene.End();
        StopRendererWithDefaultFont();
    }));
}

TEST_F(DebugPagesDrawTest, RenderPageIsRegisteredAndShowsThePreviousFrame) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        InitDebugPanels();
        StartRendererWithDefaultFont(dir);
        RegisterEngineDebugPages();
        // The cast checks the registered page's type as well as its id, and gives null if either
        // is wrong. InitDebugPanels has to come before the registration, since it sets up the list
        // the pages go into.
        auto* panel = dynamic_cast<RenderStatsPanel*>(FindDebugPanel(kDebugPanelRenderStats));
        GL_CHECK(panel != nullptr);
        if (panel != nullptr) {
            BeginRenderStatsFrame();
            // The reference is taken after BeginRenderStatsFrame, so the counts land in the frame
            // just opened.
            RenderStats& counted = *CurrentRenderStats;
            counted.shaderChanges = 4;
            counted.draws = 12;
            counted.textureChanges[0] = 3;
            counted.textureChanges[1] = 2;
            counted.textureChanges[3] = 5;  // after a quiet unit: not listed
            EndRenderStatsFrame();
            // A second frame opens and closes with nothing counted. The page must still show the 4
            // shader changes and 12 draws of the frame before it, not this one's zeros.
            BeginRenderStatsFrame();
            EndRenderStatsFrame();

            WindowScene window;
            panel->Draw();
            ExpectText(
                window, 20 * kScale,
                [](TextRenderer& t) {
                    const float h = t.GetLineHeight();
                    const char* const lines[] = {"0 RT swaps",
                                                 "4 shader swaps",
                                                 "0 scenes",
                                                 "12 draws",
                                                 "0 tris",
                                                 "0 verts",
                                                 "0/0/0 lights (overflow? 0/0/0)"};
                    // Zero counters keep their rows in the left column. The reference draws this
                    // column before the texture column, an order that matters because the vertices
                    // are compared byte for byte.
                    for (int i = 0; i < 7; ++i) t.DrawText(Vector4(10, 10 + i * h, 0, 0), lines[i]);
                    // Units 0 and 1 fill the right column from the top. Unit 2 counted nothing and
                    // ends the list, so there is no row for the 5 changes of unit 3.
                    t.DrawText(Vector4(400 * kScale, 10, 0, 0), "3 texture swaps");
                    t.DrawText(Vector4(400 * kScale, 10 + h, 0, 0), "2 texture swaps");
                },
                "render page lines");
            window.scene.End();
        }
        ShutdownDebugPanels();
        StopRendererWithDefaultFont();
    }));
}

TEST_F(DebugPagesDrawTest, ResourcePageListsTheLiveTypes) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        InitDebugPanels();
        StartRendererWithDefaultFont(dir);
        RegisterEngineDebugPages();
        DebugPanel* page = FindDebugPanel(kDebugPanelResourceStats);
        GL_CHECK(dynamic_cast<ResourceStatsPage*>(page) != nullptr);
        if (page != nullptr) {
            ResourceStats stats;
            // The expected lines are formatted from this snapshot. Loading or releasing a resource
            // between here and the page's Draw could make the two disagree.
            CollectResourceStats(stats);
            GL_CHECK(stats.types[1].count > 0 && stats.types[9].count > 0);  // textures and the font
            WindowScene window;
            page->Draw();
            ExpectText(
                window, 16,
                [&](TextRenderer& t) {
                    char line[128];
                    FormatResourceStatsHeader(line, sizeof(line), stats);
                    t.DrawText(Vector4(10, 10, 0, 0), line);
                    // Row 0 is the header. k moves on only when a type yields a line, so types
                    // without one leave no gap in the page.
                    int k = 1;
                    for (uint32_t type = 0; type < kResourceTypeCount; ++type)
                        if (FormatResourceTypeStats(line, sizeof(line), stats, type))
                            t.DrawText(Vector4(10, 10 + k++ * t.GetLineHeight(), 0, 0), line);
                },
                "resource page lines");
            window.scene.End();
        }
        ShutdownDebugPanels();
        StopRendererWithDefaultFont();
    }));
}

// Output with format directives is shown as it is; the prompt follows the
// lines; the band behind them is dark and the window below it untouched.
TEST_F(DebugPagesDrawTest, ConsoleDrawsItsLinesOverADarkBand) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRendererWithDefaultFont(dir);
        InitDebugPanels();
        // AddDebugPanel hands the console over to the panel list, and ShutdownDebugPanels deletes
        // it, so there is no delete here.
        auto* console = new DebugConsole;
        AddDebugPanel(console);
        // The directives arrive as an argument and are stored as plain text. If drawing used the
        // stored line as a format again, %s and %n would look for arguments that were not passed.
        console->PrintText("%s", "%s%n%d");
        // The input is set directly instead of being typed, so the text and inputLength must
        // agree: two characters, which the prompt shows between its mark and the cursor.
        std::strcpy(console->input, "AB");
        console->inputLength = 2;
        {
            WindowScene window;
            console->Draw();
            GL_CHECK_EQ(window.scene.blendedQueue.entries.Num(), 0);  // not the active panel
            window.scene.End();
        }
        // From here the same direct Draw call queues its text, because the console now is the
        // active panel.
        SetActiveDebugPanel(console);
        float band = 0;
        {
            WindowScene window;
            console->Draw();
            ExpectText(
                window, 16,
                [&](TextRenderer& t) {
                    // Taken from the reference renderer, so the height follows the font: one
                    // printed line plus the prompt. This runs only if the console queued text;
                    // otherwise band stays 0 and the bandRows check below fails.
                    band = 2 * t.GetLineHeight();
                    t.DrawText(Vector4(0, 0, 0, 0), "%s%n%d");
                    t.DrawText(Vector4(0, t.GetLineHeight(), 0, 0), "> AB_");
                },
                "console lines");
            window.scene.End();
        }

        RenderBeginFrame();
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        // On a white background the band and the untouched area can be told apart by the red
        // channel alone.
        const float white[4] = {1, 1, 1, 1};
        device->SetClearColor(white);
        device->Clear(kClearColor | kClearDepth);
        // There is no current scene at this point, so the call makes one over the display by
        // itself.
        DrawActiveDebugPanel();
        device->Flush();
        uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
        // Read after Flush, so the drawing has been issued, and before the frame is ended. The
        // rows come back bottom first, four bytes to a pixel.
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        RenderEndFrame();
        int dark = 0;
        int bright = 0;
        int wrongBelow = 0;
        const int bandRows = static_cast<int>(band);
        for (int row = 0; row < kGLTestWindowSize; ++row) {
            for (int x = 0; x < kGLTestWindowSize; ++x) {
                // Row 0 is the top of the window, so the row is flipped to match the buffer's
                // order. The offset of the pixel's first byte is its red value.
                uint8_t red = pixels[((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4];
                // Row bandRows itself is in neither branch. The band's height may have a fraction:
                // at 41.6 the limit is 41, row 41 may be partly covered, and the rows from 42 on
                // must be pure white.
                if (row >= bandRows + 1) {
                    wrongBelow += red != 255;
                } else if (row < bandRows) {
                    // A quarter of 255 is about 64, and the limits allow 4 either way for
                    // rounding.
                    dark += red >= 60 && red <= 68;  // a quarter of the white shows through
                    bright += red > 128;
                }
            }
        }
        // Guards the counts below: with an empty band, or one filling the window, one of the two
        // areas would have no rows to test.
        GL_CHECK(bandRows > 20 && bandRows < kGLTestWindowSize);
        // Glyphs cover part of the band, so only more than half of its pixels have to be dark.
        GL_CHECK(dark > bandRows * kGLTestWindowSize / 2);
        GL_CHECK(bright > 20);  // the glyphs
        GL_CHECK_EQ(wrongBelow, 0);

        ShutdownDebugPanels();
        StopRendererWithDefaultFont();
    }));
}
