// The main menu in the started game on the demo data, drawn as the main loop
// draws and read back from the 64 x 64 window (a pixel is 20 x 11.25 units
// of the 1280 x 720 screen): once its intro is over, the amber bar shows
// beside the first button only, and world 1's picture on the right.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/FrameUpdate.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "game/ui/MainMenuAltScreen.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

uint8_t g_pixels[kGLTestWindowSize * kGLTestWindowSize * 4];

// Row 0 is the top.
const uint8_t* Pixel(int x, int row) { return g_pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4; }

bool IsNear(int x, int row, int r, int g, int b) {
    const uint8_t* p = Pixel(x, row);
    bool near = std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
    if (!near) std::printf("pixel (%d, %d) is %d %d %d, not %d %d %d\n", x, row, p[0], p[1], p[2], r, g, b);
    return near;
}

void DrawFrame() {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    MenuManager::RenderOverlay(false);
    device->Flush();
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels);
    RenderEndFrame();
}

class MainMenuDrawTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_dir.Join("data")));
    }
    TempDir m_dir;
};

TEST_F(MainMenuDrawTest, TheFirstButtonIsHighlighted) {
    std::string dir = m_dir.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
        setenv("XDG_CONFIG_DIR", dir.c_str(), 1);
        PlatformConfig platform;
        platform.saveFolder = "vortel_games/zintaro";
        InitUserDirectories(platform);
        InitFileRequests(platform);
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, (dir + "/data").c_str(), kPathSize);
        ResourceManager::Init(config);
        g_now = 1000000000;
        SetFrameTickSource(FakeTicks);
        InitEngineServices();
        GameOptions::Load();
        GameOptions::SetVSync(false);
        InitGame(kGLTestWindowSize, kGLTestWindowSize);

        auto* menu = static_cast<MainMenuAltScreen*>(MenuManager::GetMenu(kMenuMainMenu));
        MenuManager::SwitchTo(kMenuMainMenu);
        bool idle = false;
        for (int frame = 0; frame < 1200 && !idle; ++frame) {
            g_now += 16667;
            // The loading overlay moves on only when drawn.
            if (UpdateGameFrame() >= 0) DrawFrame();
            idle = MenuManager::GetActiveMenu() == menu && GetLoadingOverlay()->GetState() == kLoadingHidden &&
                   menu->GetState() == kMainMenuIdle;
        }
        GL_CHECK(idle);
        DrawFrame();
        // The bar beside "play" (118..142 by 140..180) and none beside "options" below it.
        GL_CHECK(IsNear(6, 14, 255, 176, 0));
        GL_CHECK(IsNear(6, 20, 28, 34, 48));
        GL_CHECK(IsNear(6, 31, 28, 34, 48));
        // World 1's picture, green under its pulse.
        const uint8_t* world = Pixel(45, 32);
        GL_CHECK(world[1] > 100 && world[1] > world[0] + 40 && world[1] > world[2] + 40);

        ShutdownGame();
        ShutdownEngineServices();
        SetFrameTickSource(nullptr);
        CancelFileRequests();
        ResourceManager::Shutdown();
    }));
}

}  // namespace
