// Text drawn through the renderer and read back from the window: written
// fonts with their page textures, the glyph quads and their clipping, page
// batches, long texts, draw lists, and the fonts that mkdata bakes.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/TextRenderer.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr uint32_t kRed = 0xFF0000FFu;

struct Rect {
    int x0, y0, x1, y1;  // pixels x0..x1-1, rows y0..y1-1 from the top
};

// A frame in a y-down projection over the 64 x 64 window, with text in
// window pixels (identity matrix).
class Frame {
public:
    Frame() {
        RenderBeginFrame();
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        scene.projection.SetOrthographic(0, kGLTestWindowSize, 0, kGLTestWindowSize, 0, 1);
        scene.Begin(Matrix4::Identity);
    }

    // Ends the scene and reads the window back.
    void End() {
        scene.End();
        static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        draws = CurrentRenderStats->draws;
        RenderEndFrame();
    }

    const uint8_t* Pixel(int x, int row) const {
        return pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
    }

    // Red inside the rectangles, black elsewhere; the number of pixels that are not.
    int CountWrong(const std::vector<Rect>& rects) const {
        int wrong = 0;
        for (int row = 0; row < kGLTestWindowSize; ++row) {
            for (int x = 0; x < kGLTestWindowSize; ++x) {
                bool inside = false;
                for (const Rect& r : rects) inside |= x >= r.x0 && x < r.x1 && row >= r.y0 && row < r.y1;
                const uint8_t* p = Pixel(x, row);
                if (p[0] == (inside ? 255 : 0) && p[1] == 0 && p[2] == 0) continue;
                if (wrong < 6) std::printf("pixel (%d, %d) is %d %d %d\n", x, row, p[0], p[1], p[2]);
                ++wrong;
            }
        }
        return wrong;
    }

    RenderScene scene;
    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    int draws = 0;
};

TextVertex VertexAt(const GlyphBatch* batch, int index) { return batch->vertices[index]; }

class TextDrawTest : public DemoDataTest {};

}  // namespace

// "ABg" at 16 pixels and "A" at 32, whose glyphs lie on another page. At
// 16: A is 8 x 10 at pen + 1, B 6 x 10, g 6 x 12 reaching 3 below the baseline.
TEST_F(TextDrawTest, WrittenFontDrawsEachGlyphFromItsPage) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadTestFont(FontBytes(TestFontDef({16, 32}, 32)));
        GL_CHECK(font->pages.Num() >= 2);
        PumpLoads();
        GL_CHECK(font->loaded == 1);
        GL_CHECK(font->IsReady());
        const GlyphRef* small = font->fontSizes[0]->GetGlyph('A');
        const GlyphRef* large = font->fontSizes[1]->GetGlyph('A');
        GL_CHECK(small->page != large->page);
        GL_CHECK_EQ(small->page->material->blendMode, 1);
        GL_CHECK_EQ(small->page->material->cullMode, 0);

        Frame frame;
        {
            // The renderer's own matrix, the scene's pixel matrix: text in
            // window pixels from the top-left corner.
            TextRenderer text(font, 16);
            text.SetColor(kRed);
            text.DrawText(Vector4(2, 2, 0, 0), "ABg");
            // A code without a glyph draws '?' (5 x 10); 'F' keeps its top half up and its stem left.
            text.DrawText(Vector4(40, 2, 0, 0), "Z");
            text.DrawText(Vector4(40, 30, 0, 0), "F");
            text.SetSize(32);
            text.DrawText(Vector4(2, 24, 0, 0), "A");
        }
        frame.End();
        GL_CHECK_EQ(frame.CountWrong({{3, 4, 11, 14},
                                      {13, 4, 19, 14},
                                      {21, 5, 27, 17},
                                      {41, 4, 46, 14},
                                      {41, 32, 49, 37},
                                      {41, 37, 43, 42},
                                      {4, 28, 20, 48}}),
                    0);
        // One draw per page.
        int pages = 0;
        for (FontPage* page : font->pages) {
            bool used = page == large->page;
            for (char c : std::string("ABgF?"))
                used |= font->fontSizes[0]->GetGlyph(static_cast<uint16_t>(c))->page == page;
            pages += used ? 1 : 0;
        }
        GL_CHECK_EQ(frame.draws, pages);
        font->Release();
        StopRenderer();
    }));
}

TEST_F(TextDrawTest, GlyphQuadsAndTheirClipping) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadTestFont(FontBytes(TestFontDef({16}, 64)));
        const FontGlyph& a = *font->fontSizes[0]->GetGlyph('A')->glyph;

        {
            // Corners in order (x0, y0), (x0, y1), (x1, y0), (x1, y1), y0 the bottom edge.
            TextRenderer text(font, 16);
            const uint32_t corners[4] = {1, 2, 3, 4};
            text.SetColors(corners);
            text.DrawText(Vector4(0, 0, 0, 0), "A");
            TextDrawList* list = text.BuildBatches();
            GL_CHECK(list != nullptr && list->batches.Num() == 1);
            const GlyphBatch* batch = list->batches[0];
            GL_CHECK_EQ(batch->vertices.Num(), 4);
            const float want[4][4] = {
                {1, 12, a.u, a.v}, {1, 2, a.u, a.v - a.dv}, {9, 12, a.u + a.du, a.v}, {9, 2, a.u + a.du, a.v - a.dv}};
            for (int i = 0; i < 4; ++i) {
                TextVertex v = VertexAt(batch, i);
                GL_CHECK(v.x == want[i][0] && v.y == want[i][1] && v.z == 0);
                GL_CHECK(v.u == want[i][2] && v.v == want[i][3]);
                GL_CHECK_EQ(v.color, corners[i]);
            }
            GL_CHECK_EQ(text.queuedLines, 0);
            TextRenderer::FreeDrawList(list);
            GL_CHECK_EQ(list->batches.Num(), 0);
            delete list;

            // Cells: each glyph centred in a cell of 20.
            const float cells[4] = {20, 0, 0, 0};
            text.SetLayout(kTextSpacingCells, cells);
            text.DrawText(Vector4(0, 0, 0, 0), "AB");
            list = text.BuildBatches();
            GL_CHECK(VertexAt(list->batches[0], 0).x == 7);
            GL_CHECK(VertexAt(list->batches[0], 4).x == 28);
            delete list;
        }

        // A at (0, 0): x 1 to 9, y 2 (top) to 12 (bottom).
        struct Case {
            float clip[4];
            float x0, x1, y1, y0;  // after the cut
            float s0, s1, t1, t0;  // fractions of du and dv from u and v - dv
        };
        const Case cases[] = {
            {{3, 0, 60, 60}, 3, 9, 2, 12, 0.25f, 1, 0, 1},  // left edge at a quarter of the width
            {{0, 0, 7, 60}, 1, 7, 2, 12, 0, 0.75f, 0, 1},   // right edge
            {{0, 4, 60, 60}, 1, 9, 4, 12, 0, 1, 0.2f, 1},   // top edge
            {{0, 0, 60, 10}, 1, 9, 2, 10, 0, 1, 0, 0.8f},   // bottom edge
        };
        for (const Case& c : cases) {
            TextRenderer text(font, 16);
            text.SetClipRect(c.clip[0], c.clip[1], c.clip[2], c.clip[3]);
            text.DrawText(Vector4(0, 0, 0, 0), "A");
            TextDrawList* list = text.BuildBatches();
            GL_CHECK(list != nullptr);
            if (list == nullptr) continue;
            TextVertex bottomLeft = VertexAt(list->batches[0], 0);
            TextVertex topRight = VertexAt(list->batches[0], 3);
            GL_CHECK(bottomLeft.x == c.x0 && topRight.x == c.x1 && topRight.y == c.y1 && bottomLeft.y == c.y0);
            const float eps = 1e-6f;
            GL_CHECK(std::fabs(bottomLeft.u - (a.u + c.s0 * a.du)) < eps);
            GL_CHECK(std::fabs(topRight.u - (a.u + c.s1 * a.du)) < eps);
            GL_CHECK(std::fabs(topRight.v - (a.v - a.dv + c.t1 * a.dv)) < eps);
            GL_CHECK(std::fabs(bottomLeft.v - (a.v - a.dv + c.t0 * a.dv)) < eps);
            delete list;
        }

        // A clip to the right of the text draws nothing; the size stays.
        {
            TextRenderer outside(font, 16);
            outside.SetClipRect(40, 0, 20, 60);
            Vector4 block = outside.DrawText(Vector4(0, 0, 0, 0), "AB");
            GL_CHECK(block.x == 16 && block.y == 16);
            GL_CHECK(outside.BuildBatches() == nullptr);
        }

        // The cut glyph on screen: only the clipped part, with its texels.
        Frame frame;
        {
            TextRenderer text(font, 16);
            text.SetMatrix(Matrix4::Identity);
            text.SetColor(kRed);
            text.SetClipRect(5, 6, 60, 20);
            text.DrawText(Vector4(2, 2, 0, 0), "A");
        }
        frame.End();
        GL_CHECK_EQ(frame.CountWrong({{5, 6, 11, 14}}), 0);
        font->Release();
        StopRenderer();
    }));
}

// 16384 quads fill one primitive batch; the next goes into another, so no
// index wraps round to the first glyphs.
TEST_F(TextDrawTest, LongTextsAndDrawLists) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadTestFont(FontBytes(TestFontDef({16}, 64)));
        Frame frame;
        {
            TextRenderer text(font, 16);
            text.SetMatrix(Matrix4::Identity);
            text.SetColor(kRed);
            for (int i = 0; i < kTextMaxQuadsPerBatch; ++i) text.DrawText(Vector4(2, 2, 0, 0), "A");
            text.DrawText(Vector4(30, 2, 0, 0), "B");
        }
        frame.End();
        GL_CHECK_EQ(frame.CountWrong({{3, 4, 11, 14}, {31, 4, 37, 14}}), 0);
        GL_CHECK_EQ(frame.draws, 2);

        // A draw list is submitted as often as wanted, here with its own matrix.
        {
            TextRenderer builder(font, 16);
            builder.SetColor(kRed);
            builder.DrawText(Vector4(0, 0, 0, 0), "AB");
            TextDrawList* list = builder.BuildBatches();
            Matrix4 moved = Matrix4::Identity;
            moved.m[12] = 2;
            moved.m[13] = 30;
            for (int i = 0; i < 2; ++i) {
                Frame again;
                builder.SubmitDrawList(list, moved);
                again.End();
                GL_CHECK_EQ(again.CountWrong({{3, 32, 11, 42}, {13, 32, 19, 42}}), 0);
            }
            // The renderer's own matrix is the identity: the list lands at the top left.
            Frame plain;
            builder.SetMatrix(Matrix4::Identity);
            builder.SubmitDrawList(list);
            plain.End();
            GL_CHECK_EQ(plain.CountWrong({{1, 2, 9, 12}, {11, 2, 17, 12}}), 0);
            TextRenderer::FreeDrawList(list);
            delete list;
        }
        font->Release();
        StopRenderer();
    }));
}

TEST_F(TextDrawTest, RendererTakesTheScenesPixelMatrix) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadTestFont(FontBytes(TestFontDef({16}, 64)));
        {
            TextRenderer alone(font, 16);
            GL_CHECK(std::memcmp(alone.matrix.m, Matrix4::Identity.m, sizeof alone.matrix.m) == 0);
        }
        CurrentRenderDevice->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        RenderScene scene;
        scene.projection.SetOrthographic(0, 1280, 0, 720, 0, 1);
        scene.Begin(Matrix4::Identity);
        Matrix4 pixels;
        scene.GetPixelToWorldMatrix(pixels);
        {
            TextRenderer inScene(font, 16);
            GL_CHECK(std::memcmp(inScene.matrix.m, pixels.m, sizeof pixels.m) == 0);
        }
        scene.End();
        // Pixels count from the top-left corner of the 64 x 64 viewport,
        // in the y-down screen projection and in a perspective one.
        auto at = [](const Matrix4& m, float px, float py) {
            Vector4 x = m.GetColumn(0), y = m.GetColumn(1), o = m.GetColumn(3);
            return Vector4(o.x + px * x.x + py * y.x, o.y + px * x.y + py * y.y, o.z + px * x.z + py * y.z, 1);
        };
        Vector4 corner = at(pixels, 0, 0), far = at(pixels, 64, 64);
        GL_CHECK(corner.x == 0 && corner.y == 0);
        GL_CHECK(far.x == 1280 && far.y == 720);
        RenderScene view;
        view.projection.SetPerspective(1.0f, 1.0f, 1.0f, 100.0f);
        view.cameraMatrix = Matrix4::Identity;
        Matrix4 viewPixels;
        view.GetPixelToWorldMatrix(viewPixels);
        Vector4 topLeft = at(viewPixels, 0, 0), bottomRight = at(viewPixels, 64, 64);
        GL_CHECK(topLeft.x == view.projection.left && topLeft.y == view.projection.top);
        GL_CHECK(bottomRight.x == view.projection.right && bottomRight.y == view.projection.bottom);
        GL_CHECK(view.projection.top > view.projection.bottom);
        font->Release();
        StopRenderer();
    }));
}

// The fonts mkdata renders from DejaVu load by name and draw inside the
// block that Measure gives.
TEST_F(TextDrawTest, BakedFontsLoadAndDraw) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        for (const char* name : {"Fonts/populaire", "Fonts/hitchcock"}) {
            FontResource* font = FontResource::Get(name);
            PumpLoads();
            GL_CHECK(font->loaded == 1 && font->IsReady());
            GL_CHECK_EQ(font->fontSizes.Num(), 5);
            const float sizes[] = {16, 20, 24, 32, 48};
            for (int i = 0; i < font->fontSizes.Num() && i < 5; ++i) {
                const FontSize& size = *font->fontSizes[i];
                GL_CHECK(size.pixelSize == sizes[i]);
                GL_CHECK(size.ascent > 0 && size.descent < 0 && size.lineHeight > size.ascent);
                GL_CHECK(size.fallback != nullptr);
                GL_CHECK(size.GetGlyph(0xE9) != size.fallback);  // Latin-1 is there
            }
            GL_CHECK(font->FindNearestSize(28.8f)->pixelSize == 32);

            Frame frame;
            Vector4 block;
            {
                TextRenderer text(font, 16);
                text.SetMatrix(Matrix4::Identity);
                text.SetColor(kRed);
                block = text.DrawText(Vector4(4, 4, 0, 0), "Zig");
                GL_CHECK(block.x > 10 && block.x < 40);
            }
            frame.End();
            int inside = 0;
            int outside = 0;
            for (int row = 0; row < kGLTestWindowSize; ++row) {
                for (int x = 0; x < kGLTestWindowSize; ++x) {
                    if (frame.Pixel(x, row)[0] == 0) continue;
                    bool in = x >= 3 && x <= 4 + block.x + 1 && row >= 4 && row <= 4 + block.y;
                    ++(in ? inside : outside);
                }
            }
            GL_CHECK(inside > 30);
            GL_CHECK_EQ(outside, 0);
            font->Release();
        }
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
