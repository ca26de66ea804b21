// The world map screen drawn from the demo data and read back from the
// window: the selected world's yellow frame shows around its tile only.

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
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundManager.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/WorldMapScreen.h"
#include "tests/game/ui/WorldMapSaves.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoWorldMap.h"

namespace {

// Draws the world map with two different worlds selected in turn and counts, around each world's
// tile, the pixels in the frame's yellow. The test brings the screen to idle through Load, Start
// and Update; CountFramePixels then renders the overlay once, reads the whole window back and
// fills one count per world. The selected world needs at least 8 such pixels and the others none.
// The renderer, resource types, menu system, pools and sound manager are up before the screen
// loads and go down only after the screen object is destroyed.
constexpr int kSize = kGLTestWindowSize;

// The frame's yellow pixels inside the frame's rectangle of each world.
void CountFramePixels(WorldMapScreen& screen, int counts[5]) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    static uint8_t pixels[kSize * kSize * 4];
    // Read after Flush and before RenderEndFrame, so the bytes belong to the frame drawn just
    // above.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    for (int w = 0; w < 5; ++w) {
        counts[w] = 0;
        float cx = 0.0f, cy = 0.0f;
        DemoWorldMapTileCentre(w, &cx, &cy);
        for (int row = 0; row < kSize; ++row)
            for (int column = 0; column < kSize; ++column) {
                // Window rows count from the bottom; the screen's y from the top.
                float x = (column + 0.5f) * 1280.0f / kSize;
                float y = 720.0f - (row + 0.5f) * 720.0f / kSize;
                // Distances are in logical units from the pixel's centre. The whole 1280 x 720
                // screen is squeezed into a square window: at 64 pixels a side one pixel covers 20
                // x 11.25 units, and row 0, column 0 stands for (10, 714.375).
                if (std::abs(x - cx) > 110.0f || std::abs(y - cy) > 90.0f) continue;
                const uint8_t* p = pixels + 4 * (row * kSize + column);
                // Green passes from 212 to 228; the byte is promoted to int, so the difference may
                // be negative before abs.
                if (p[0] > 240 && std::abs(p[1] - 220) <= 8 && p[2] < 16) ++counts[w];
            }
    }
}

class WorldMapDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(WorldMapDrawTest, TheSelectedWorldIsFramedInYellow) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        Widget::ForgetScreenReferenceRect();
        CreateGameResourcePools();
        SoundManager::Create();
        PumpLoads();
        // With all five worlds unlocked and revealed no reveal comes between the intro and idle.
        LoadWorldMapSave(0x1F, 0x1F);
        {
            WorldMapScreen screen;
            for (int selected : {2, 4}) {
                WorldMapScreen::SetSelectedWorld(selected);
                screen.Load();
                PumpLoads();
                screen.Start();
                screen.Update(0.0f);
                // At most 120 steps, two seconds of screen time; the check below fails if idle was
                // not reached by then.
                for (int i = 0; i < 120 && screen.GetState() != kWorldMapIdle; ++i) screen.Update(1.0f / 60.0f);
                GL_CHECK(screen.GetState() == kWorldMapIdle);
                int counts[5];
                CountFramePixels(screen, counts);
                for (int w = 0; w < 5; ++w) {
                    if (w == selected) {
                        GL_CHECK(counts[w] >= 8);
                    } else {
                        GL_CHECK_EQ(counts[w], 0);
                    }
                    if ((w == selected) != (counts[w] > 0))
                        std::printf("selected %d: world %d shows %d frame pixels\n", selected, w, counts[w]);
                }
                screen.Stop();
                screen.Unload();
            }
        }
        if (IsMenuMusicActive()) StopMenuMusic();
        UnloadMenuSounds();
        PumpLoads();
        SoundManager::Destroy();
        DestroyGameResourcePools();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
