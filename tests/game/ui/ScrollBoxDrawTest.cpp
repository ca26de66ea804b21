// The scroll box drawn under GL and read back: its lines at their y less the
// scroll, cut to the rectangle, in the widget's alpha whatever their own,
// the default-font lines at 24 pixels in one batch drawn after the others.
// The fonts are the synthetic test glyphs: the default one has its 16-pixel
// glyphs recorded as its 24-pixel size, so that a line at 24 draws "A" as
// an 8 x 10 block at pen + 1, from 2 to 12 below the line's top.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/menu/Menu.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/ui/ScrollBox.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr uint32_t kRed = 0x000000FFu;  // alpha byte 0: the widget's alpha replaces it
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0x80FF0000u;

struct Rect {
    int x0, y0, x1, y1;  // pixels x0..x1-1, rows y0..y1-1 from the top
    int r, g, b;         // the colour inside
};

// A frame in a y-down projection over the 64 x 64 window.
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

    void End() {
        scene.End();
        static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        draws = CurrentRenderStats->draws;
        RenderEndFrame();
    }

    // Pixels of the rectangles' colours (within 2) inside them and black
    // elsewhere; the number of pixels that are not.
    int CountWrong(const std::vector<Rect>& rects, const char* what) const {
        int wrong = 0;
        for (int row = 0; row < kGLTestWindowSize; ++row) {
            for (int x = 0; x < kGLTestWindowSize; ++x) {
                int want[3] = {0, 0, 0};
                for (const Rect& r : rects) {
                    if (x < r.x0 || x >= r.x1 || row < r.y0 || row >= r.y1) continue;
                    want[0] = r.r;
                    want[1] = r.g;
                    want[2] = r.b;
                }
                const uint8_t* p = pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
                if (std::abs(p[0] - want[0]) <= 2 && std::abs(p[1] - want[1]) <= 2 && std::abs(p[2] - want[2]) <= 2)
                    continue;
                if (wrong < 4)
                    std::printf("%s: pixel (%d, %d) is %d %d %d, not %d %d %d\n", what, x, row, p[0], p[1], p[2],
                                want[0], want[1], want[2]);
                ++wrong;
            }
        }
        return wrong;
    }

    RenderScene scene;
    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    int draws = 0;
};

// The 16-pixel test glyphs as a font's only size, recorded as pixelSize.
FontResource* LoadFontOfSize(float pixelSize) {
    FontSizeBitmaps size = TestSize(16);
    size.pixelSize = pixelSize;
    FontSheetOptions options;
    options.pageSize = 64;
    options.gap = 1;
    options.filterMode = 0;
    FontFileDef def;
    std::string error;
    GL_CHECK(BuildFontSheet("test", {size}, options, &def, &error));
    return LoadTestFont(FontBytes(def));
}

// A box 64 x 40 in a menu of its own, drawn 8 rows down the window.
struct Box {
    Box() : menu(Menu::CreateEmpty("box", 64, 64)), box(new ScrollBox(menu, menu->GetRoot(), "ScrollBox")) {
        box->size[0] = 64.0f;
        box->size[1] = 40.0f;
    }
    ~Box() { delete menu; }
    std::unique_ptr<Frame> Draw() {
        auto frame = std::make_unique<Frame>();
        Matrix4 world = Matrix4::Identity;
        world.m[13] = 8.0f;
        const float rect[4] = {0, 0, 64, 40};
        box->Draw(world, rect);
        frame->End();
        return frame;
    }
    Menu* menu;
    ScrollBox* box;  // the menu's
};

class ScrollBoxDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(ScrollBoxDrawTest, LinesMoveUpByTheScrollAreCutToTheBoxAndTakeItsAlpha) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadFontOfSize(kScrollBoxDefaultPixels);
        PumpLoads();
        GL_CHECK(font->IsReady());
        FontResource::SetDefault(font);
        {
            Box b;
            // Each line in its own alpha byte; the box's is the only one that shows.
            b.box->AddLine("A", 0, 0, kTextAlignLeft, kRed);
            b.box->AddLine("B", 20, 20, kTextAlignLeft, kRed | 0xFF000000u);
            b.box->AddLine("A", 40, 40, kTextAlignLeft, kRed | 0x80000000u);
            b.box->AddLine("B", 20, 70, kTextAlignLeft, kRed);
            b.box->SetScroll(6.0f);
            GL_CHECK_EQ(b.box->GetScroll(), 6);

            // In the box, after the scroll: the first A from -4 to 6, cut at
            // the top; the B from 16 to 26; the second A from 36 to 46, cut at
            // the bottom; the last B below the box. The window is 8 rows lower.
            const struct {
                float alpha;
                int red;
            } cases[] = {
                {1.0f, 255},
                {0.5f, 127},
                {0.25f, 63},
                // A file's alpha is kept as stored: above 1, or no number at all.
                {2.0f, 255},
                {std::numeric_limits<float>::quiet_NaN(), 0},
            };
            for (const auto& c : cases) {
                b.box->alpha = c.alpha;
                std::unique_ptr<Frame> frame = b.Draw();
                char what[32];
                std::snprintf(what, sizeof what, "alpha %g", c.alpha);
                GL_CHECK_EQ(
                    frame->CountWrong(
                        {{1, 8, 9, 14, c.red, 0, 0}, {21, 24, 27, 34, c.red, 0, 0}, {41, 44, 49, 48, c.red, 0, 0}},
                        what),
                    0);
                // The default font at 24 pixels: one batch for every line.
                GL_CHECK_EQ(frame->draws, 1);
            }
        }
        FontResource::SetDefault(nullptr);
        font->Release();
        StopRenderer();
    }));
}

TEST_F(ScrollBoxDrawTest, LinesOfOtherFontsAndSizesDrawAloneBeforeTheDefaultBatch) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource* font = LoadFontOfSize(kScrollBoxDefaultPixels);
        FontResource* other = LoadFontOfSize(16.0f);
        PumpLoads();
        GL_CHECK(font->IsReady() && other->IsReady());
        FontResource::SetDefault(font);
        {
            Box b;
            // A green A in the other font, added after a red A in the default
            // font at the same place: the red batch still comes last.
            b.box->AddLine("A", 0, 0, kTextAlignLeft, kRed);
            b.box->AddLine("A", 0, 0, kTextAlignLeft, kGreen, other, 16.0f);
            // The default font at twice its size is a line of its own: a B of
            // 12 x 20 at pen + 2, from 4 to 24 below the top.
            b.box->AddLine("B", 30, 10, kTextAlignLeft, kBlue, font, 48.0f);
            // Right-aligned on 60: the block of A is 8 wide, its glyph at pen + 1.
            b.box->AddLine("A", 60, 0, kTextAlignRight, kGreen, other, 16.0f);
            b.box->alpha = 1.0f;
            std::unique_ptr<Frame> frame = b.Draw();
            GL_CHECK_EQ(
                frame->CountWrong({{1, 10, 9, 20, 255, 0, 0}, {32, 22, 44, 42, 0, 0, 255}, {53, 10, 61, 20, 0, 255, 0}},
                                  "fonts"),
                0);
            // The other font twice (a renderer each), the larger B, the batch.
            GL_CHECK_EQ(frame->draws, 4);
        }
        FontResource::SetDefault(nullptr);
        other->Release();
        font->Release();
        StopRenderer();
    }));
}
