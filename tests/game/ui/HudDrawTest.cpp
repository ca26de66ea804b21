// The HUD drawn from the demo data's menus over a black scene and read back
// from the window: the running display's score panel shows once the
// level-start banner has gone.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/math/Matrix4.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/RunRecord.h"
#include "game/ui/Hud.h"
#include "game/ui/Hud_local.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoHudMenus.h"

namespace {

// Draws the HUD into a GL test window, reads the pixels back and counts those in the score panel's
// colour. DrawAndCount renders and classifies one frame, and IsPanelColour takes red from the
// packed colour's lowest byte, then green and blue, allowing each channel to be off by two. The
// test compares a frame before the start outro with one after it, then checks where a head score
// lands on the screen. Resource types and menus must be up before the HUD loads, and they go down
// only after it has unloaded.
bool IsPanelColour(const uint8_t* p) {
    uint32_t c = kDemoScorePanelColor;
    return std::abs(p[0] - static_cast<int>(c & 0xFF)) <= 2 && std::abs(p[1] - static_cast<int>(c >> 8 & 0xFF)) <= 2 &&
           std::abs(p[2] - static_cast<int>(c >> 16 & 0xFF)) <= 2;
}

// Pixels that the panel's edge crosses count neither as inside nor as outside, so rounding at the
// border cannot fail a check.
struct PanelCount {
    int inside = 0;   // panel-coloured pixels where the panel lies
    int outside = 0;  // panel-coloured pixels more than a pixel away from it
    int area = 0;     // pixels wholly inside the panel
};

// Draws one HUD frame over black and counts the panel's colour.
PanelCount DrawAndCount() {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    {
        RenderScene scene;
        // The projection spans 1280 by 720 layout units whatever the window's size, which is why
        // the panel's edges are scaled by sx and sy below.
        scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, -1.0f, 1.0f);
        scene.Begin(Matrix4::Identity);
        Hud::Draw();
        scene.End();
    }
    // The queued drawing has to reach GL before glReadPixels can return it.
    device->Flush();
    // Static to keep a whole window of four-byte pixels off the stack.
    static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    // Read before the frame ends, since a back buffer's contents are undefined once it has been
    // presented.
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    const float sx = kGLTestWindowSize / 1280.0f;
    const float sy = kGLTestWindowSize / 720.0f;
    PanelCount count;
    for (int row = 0; row < kGLTestWindowSize; ++row) {
        // GL returns the bottom row first, while the panel is measured from the top: row 0 becomes
        // kGLTestWindowSize - 1 and the last row becomes 0.
        int fromTop = kGLTestWindowSize - 1 - row;
        for (int x = 0; x < kGLTestWindowSize; ++x) {
            // The whole pixel, from x to x + 1, must fit. With a scaled left edge at 10.5, pixel
            // 10 is left out and pixel 11 is the first one inside.
            bool inPanel =
                x >= kDemoScorePanelLeft * sx && x + 1 <= (kDemoScorePanelLeft + kDemoScorePanelWidth) * sx &&
                fromTop >= kDemoScorePanelTop * sy && fromTop + 1 <= (kDemoScorePanelTop + kDemoScorePanelHeight) * sy;
            // The same box grown by a pixel on each side. With the left edge at 10.5, pixel 10 is
            // near but pixel 9 is not, so a lit pixel 9 counts as outside.
            bool nearPanel = x + 1 >= kDemoScorePanelLeft * sx &&
                             x <= (kDemoScorePanelLeft + kDemoScorePanelWidth) * sx + 1 &&
                             fromTop + 1 >= kDemoScorePanelTop * sy &&
                             fromTop <= (kDemoScorePanelTop + kDemoScorePanelHeight) * sy + 1;
            bool lit = IsPanelColour(pixels + 4 * (row * kGLTestWindowSize + x));
            count.area += inPanel ? 1 : 0;
            if (lit && inPanel) ++count.inside;
            if (lit && !nearPanel) ++count.outside;
        }
    }
    return count;
}

class HudDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(HudDrawTest, TheRunningDisplayShowsOnceTheBannerHasGone) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        Widget::ForgetScreenReferenceRect();
        OpenWorldRegistry();
        CreateRunRecords();
        SetCurrentWorldIndex(0);
        SetCurrentLevelIndex(1);
        Hud::Init();
        Hud::Load();
        // Completes the loads before Start, which needs the menus; the check on HudMenu confirms
        // that the collect menu arrived.
        PumpLoads();
        Hud::Start();
        GL_CHECK(HudMenu(kHudCollect) != nullptr);

        // Zero outside as well as inside shows that nothing else on the screen uses the panel's
        // colour, so the later count can only come from the panel.
        PanelCount banner = DrawAndCount();
        GL_CHECK_EQ(banner.inside, 0);
        GL_CHECK_EQ(banner.outside, 0);

        Hud::PlayStartOutro();
        // 120 steps of 1/60 s make two seconds, enough for the outro to end and collectState to
        // reach 2.
        for (int step = 0; step < 120; ++step) Hud::Update(1.0f / 60.0f);
        GL_CHECK(GetHudData().collectState == 2);
        PanelCount running = DrawAndCount();
        // Guards the ratio check below, which an area of 0 would pass with nothing drawn.
        GL_CHECK(running.area >= 100);
        // The score's digits may cover a few of the panel's pixels.
        GL_CHECK(running.inside >= running.area * 9 / 10);
        GL_CHECK_EQ(running.outside, 0);
        if (running.inside < running.area * 9 / 10)
            std::printf("panel: %d of %d pixels, %d outside\n", running.inside, running.area, running.outside);

        // A head score follows player 0 across at the height where it rose.
        Hud::ShowHeadScore(100, Vector4(-50.0f, 200.0f, 0.0f, 0.0f));
        GetPlayerObject(0).SetPosition2D(320.0f, 0.0f);
        HudHeadScore& slot = GetHudData().headScores[0];
        GL_CHECK(slot.menu != nullptr);
        // Projects inside an open scene whose view is the identity and whose projection is 1280 by
        // 720, so screen positions come out equal to world units. The finished flag is reset
        // afterwards, leaving player 0 as before.
        auto project = [](bool finished) {
            SetPlayerFinished(0, finished);
            RenderScene scene;
            scene.projection.SetOrthographic(0.0f, 1280.0f, 0.0f, 720.0f, -1.0f, 1.0f);
            scene.Begin(Matrix4::Identity);
            Hud::UpdateHeadScorePositions(1);
            Hud::UpdateHeadScorePositions(0);
            scene.End();
            SetPlayerFinished(0, false);
        };
        // The finished case must run first: it expects the slot's position still at zero, and the
        // unfinished case moves it to (320, 200).
        project(true);
        GL_CHECK(slot.screenPosition.x == 0.0f && slot.screenPosition.y == 0.0f);
        project(false);
        std::printf("head score at %f %f\n", slot.screenPosition.x, slot.screenPosition.y);
        GL_CHECK(std::fabs(slot.screenPosition.x - 320.0f) < 0.01f);
        GL_CHECK(std::fabs(slot.screenPosition.y - 200.0f) < 0.01f);

        Hud::Stop();
        Hud::Unload();
        DestroyRunRecords();
        CloseWorldRegistry();
        // Pumped after the unload and before the types are unregistered, so that remaining
        // resource work is handled while its types are still known.
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
