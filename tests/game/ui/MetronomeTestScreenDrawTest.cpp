// The metronome screen drawn on the demo data's default font and read back
// from the window, a part of the 1280 x 720 logical screen at a time at one
// pixel a unit: where the dot is, how strong the flash is, and the line of
// text, compared with the expected line drawn alone at the same place.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"
#include "game/levels/GameFonts.h"
#include "game/ui/MetronomeTestScreen.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr int kSize = kGLTestWindowSize;

// The window's pixels, row 0 at the top.
struct Window {
    int left, top;  // the logical point at the window's top-left pixel
    uint8_t pixels[kSize * kSize * 4];
    const uint8_t* At(int x, int y) const { return pixels + 4 * ((kSize - 1 - (y - top)) * kSize + (x - left)); }
};

void DrawWindow(const std::function<void()>& draw, int left, int top, Window& out) {
    out.left = left;
    out.top = top;
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(-left, -top, 1280, 720);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    draw();
    device->Flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels);
    RenderEndFrame();
}

// A line drawn alone as the screen should draw it.
void DrawLine(const char* line) {
    RenderScene scene;
    scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, 0.0f, 1.0f);
    scene.Begin(Matrix4::Identity);
    {
        TextRenderer text(FontResource::GetDefault(), 24.0f);
        text.DrawFormat(Vector4(20.0f, 600.0f, 0.0f, 1.0f), "%s", line);
        text.Flush();
    }
    scene.End();
}

// The text's corner of the screen, x 0..191 and y 544..671: the lit pixels,
// and how many differ from the other drawing's.
struct TextArea {
    Window windows[6];
    void Draw(const std::function<void()>& draw) {
        for (int i = 0; i < 6; ++i) DrawWindow(draw, (i % 3) * kSize, 544 + (i / 3) * kSize, windows[i]);
    }
    int Lit() const {
        int lit = 0;
        for (const Window& w : windows)
            for (int i = 0; i < kSize * kSize; ++i) lit += w.pixels[4 * i] > 24 ? 1 : 0;
        return lit;
    }
    int Differences(const TextArea& other) const {
        int differ = 0;
        for (int k = 0; k < 6; ++k)
            for (int i = 0; i < kSize * kSize * 4; ++i)
                differ += std::abs(windows[k].pixels[i] - other.windows[k].pixels[i]) > 2 ? 1 : 0;
        return differ;
    }
};

class MetronomeTestScreenDrawTest : public DemoDataTest {};

}  // namespace

// At the tick, an eighth of a turn later (the flash at three quarters,
// truncated), a quarter turn and half a turn: the dot white at its place
// on the 100-unit circle and dark 14 units off it, the centre as bright as
// the flash's alpha, and the line "elapsed = phase" with two decimals.
TEST_F(MetronomeTestScreenDrawTest, TheDotTheFlashAndTheLineFollowTheElapsedTime) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        InitGameFonts();
        PumpLoads();
        GL_CHECK(FontResource::GetDefault() != nullptr);
        struct Case {
            float elapsed;
            float dotX, dotY;
            int flash;
            const char* line;
        };
        const Case cases[] = {
            {0.0f, 640.0f, 260.0f, 255, "0.00 = 0.00"},
            {0.046875f, 601.73f, 267.61f, 191, "0.05 = 0.06"},
            {0.1875f, 540.0f, 360.0f, 0, "0.19 = 0.25"},
            {0.375f, 640.0f, 460.0f, 0, "0.38 = 0.50"},
        };
        static Window window;
        static TextArea drawn, expected, other;
        for (const Case& c : cases) {
            MetronomeTestScreen screen;
            screen.Start();
            screen.Update(c.elapsed);
            auto draw = [&] { screen.RenderOverlay(false); };

            const int dx = static_cast<int>(std::floor(c.dotX)), dy = static_cast<int>(std::floor(c.dotY));
            DrawWindow(draw, dx - kSize / 2, dy - kSize / 2, window);
            const uint8_t* centre = window.At(dx, dy);
            if (centre[0] != 255 || centre[1] != 255 || centre[2] != 255)
                std::printf("FAIL %s: the dot's centre (%d, %d) is %d %d %d\n", c.line, dx, dy, centre[0], centre[1],
                            centre[2]);
            for (const int* off :
                 {(const int[2]){14, 0}, (const int[2]){-14, 0}, (const int[2]){0, 14}, (const int[2]){0, -14}}) {
                const uint8_t* p = window.At(dx + off[0], dy + off[1]);
                if (p[0] > 8) std::printf("FAIL %s: lit %d off the dot (%d, %d)\n", c.line, p[0], off[0], off[1]);
            }

            DrawWindow(draw, 640 - kSize / 2, 360 - kSize / 2, window);
            for (const int* at : {(const int[2]){640, 360}, (const int[2]){640 + 28, 360 + 20}}) {
                const uint8_t* p = window.At(at[0], at[1]);
                for (int channel = 0; channel < 3; ++channel)
                    if (std::abs(p[channel] - c.flash) > 2)
                        std::printf("FAIL %s: the flash at (%d, %d) is %d, not %d\n", c.line, at[0], at[1], p[channel],
                                    c.flash);
            }

            drawn.Draw(draw);
            expected.Draw([&] { DrawLine(c.line); });
            other.Draw([&] { DrawLine("9.99 = 9.99"); });
            GL_CHECK(expected.Lit() > 100);
            if (drawn.Differences(expected) != 0)
                std::printf("FAIL %s: %d text pixels differ\n", c.line, drawn.Differences(expected));
            GL_CHECK(drawn.Differences(other) > 50);
            screen.Stop();
        }
        ShutdownGameFonts();
        PumpLoads();
        StopRenderer();
    }));
}
