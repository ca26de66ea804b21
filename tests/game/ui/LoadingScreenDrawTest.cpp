// The loading overlay drawn from the demo data's loading menu and read back
// from the window.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {
int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

// The pixels lit in the overlay's backdrop colour, over a black window.
int CountBackdrop(LoadingScreen& overlay) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    overlay.Draw();
    device->Flush();
    static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    int count = 0;
    for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
        const uint8_t* p = pixels + 4 * i;
        if (std::abs(p[0] - 40) <= 2 && std::abs(p[1] - 16) <= 2 && std::abs(p[2] - 72) <= 2) ++count;
    }
    return count;
}

class LoadingScreenDrawTest : public DemoDataTest {};
}  // namespace

// Every frame due while a screen loads shows the loading menu over the
// whole window (the title and the tip take a few pixels of it), from the
// first frame of the intro to the last of the outro; each drawing clears
// the frame-due flag.
TEST_F(LoadingScreenDrawTest, EveryDueFrameShowsTheLoadingMenuUntilItIsDone) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        Widget::ForgetScreenReferenceRect();
        g_now = 1000000;
        SetFrameTickSource(FakeTicks);
        {
            LoadingScreen overlay(false, kLoadingMenuPath);
            overlay.EnableTips(true);
            overlay.Show();
            const int whole = kGLTestWindowSize * kGLTestWindowSize;
            int drawn = 0;
            for (int frame = 0; frame < 200 && overlay.GetState() != kLoadingFinished; ++frame) {
                if (frame == 100) overlay.Hide();
                g_now += 16667;
                overlay.Update();
                if (!overlay.IsFrameDue()) continue;
                int lit = CountBackdrop(overlay);
                GL_CHECK(!overlay.IsFrameDue());
                GL_CHECK(lit > whole * 8 / 10);
                if (lit <= whole * 8 / 10) std::printf("frame %d: %d of %d pixels\n", frame, lit, whole);
                ++drawn;
            }
            GL_CHECK(overlay.GetState() == kLoadingFinished);
            GL_CHECK_EQ(drawn, 113);
        }
        SetFrameTickSource(nullptr);
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
