// The opening cutscene in the started game on the demo data, drawn as the
// main loop draws and read back from the window: the switch to it shows the
// loading overlay, the cutscene shows its scene under the grime, and it
// leaves for the main menu. The frame clock moves 1/60 s per frame.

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
#include "game/ui/CutsceneScreen.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

int64_t g_now = 0;
int64_t FakeTicks() { return g_now; }

uint8_t g_pixels[kGLTestWindowSize * kGLTestWindowSize * 4];

// Row 0 is the top.
const uint8_t* Pixel(int x, int row) { return g_pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4; }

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

// Pixels in the loading menu's backdrop colour.
int CountBackdrop() {
    int count = 0;
    for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
        const uint8_t* p = g_pixels + 4 * i;
        if (std::abs(p[0] - 40) <= 2 && std::abs(p[1] - 16) <= 2 && std::abs(p[2] - 72) <= 2) ++count;
    }
    return count;
}

// What the frames of the change to the opening cutscene and on to the main
// menu showed.
struct FlowSeen {
    int overlayFrames = 0;    // drawn while no screen was active
    int overlayBackdrop = 0;  // of those, with the backdrop over most of the window
    int overlayRuns = 0;      // unbroken runs of such frames: one per screen change
    int sceneFrames = 0;      // drawn while the cutscene's scene ran
    int sceneUnderGrime = 0;  // of those, the box lit beside the grime's scratch and dark under it
    int cutsceneSteps = 0;    // fixed steps while the cutscene was active
    MenuId finalMenu = kMenuNone;
};

FlowSeen RunOpeningCutscene(const std::string& dir) {
    FlowSeen seen;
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
    // The overlay's frames then follow the frame clock, not a display's refresh.
    GameOptions::SetVSync(false);
    InitGame(kGLTestWindowSize, kGLTestWindowSize);

    auto* cutscene = static_cast<CutsceneScreen*>(MenuManager::GetMenu(kMenuCutscene));
    CutsceneScreen::SetCutscene(0);
    MenuManager::SwitchTo(kMenuCutscene);
    const int whole = kGLTestWindowSize * kGLTestWindowSize;
    bool overlayBefore = false;
    for (int frame = 0; frame < 1200; ++frame) {
        g_now += 16667;
        int steps = UpdateGameFrame();
        MenuScreen* active = MenuManager::GetActiveMenu();
        if (active == cutscene && steps > 0) seen.cutsceneSteps += steps;
        if (active != nullptr && active->GetMenuId() == kMenuMainMenu &&
            GetLoadingOverlay()->GetState() == kLoadingHidden)
            break;
        if (steps < 0) continue;
        DrawFrame();
        if (active == nullptr && !overlayBefore) ++seen.overlayRuns;
        overlayBefore = active == nullptr;
        if (active == nullptr) {
            ++seen.overlayFrames;
            if (CountBackdrop() > whole * 8 / 10) ++seen.overlayBackdrop;
        } else if (active == cutscene && cutscene->IsStarted() && !cutscene->IsEnded()) {
            ++seen.sceneFrames;
            // The box fills the middle; texel columns 31 and 32 of the grime are its scratch.
            const uint8_t* beside = Pixel(27, 32);
            const uint8_t* under = Pixel(32, 32);
            const uint8_t* corner = Pixel(1, 1);
            bool lit = beside[0] > 150 && beside[0] > beside[2] + 60;
            bool dark = under[0] < 70 && under[1] < 70 && under[2] < 70;
            bool empty = corner[0] < 10 && corner[1] < 10 && corner[2] < 10;
            if (lit && dark && empty)
                ++seen.sceneUnderGrime;
            else if (seen.sceneFrames == 1)
                std::printf("beside %d %d %d, under %d %d %d, corner %d %d %d\n", beside[0], beside[1], beside[2],
                            under[0], under[1], under[2], corner[0], corner[1], corner[2]);
        }
    }
    seen.finalMenu = MenuManager::GetCurrentMenuId();

    ShutdownGame();
    ShutdownEngineServices();
    SetFrameTickSource(nullptr);
    CancelFileRequests();
    ResourceManager::Shutdown();
    return seen;
}

void PrintSeen(const FlowSeen& seen) {
    std::printf("overlay %d/%d in %d runs, scene %d/%d steps %d final %d\n", seen.overlayBackdrop, seen.overlayFrames,
                seen.overlayRuns, seen.sceneUnderGrime, seen.sceneFrames, seen.cutsceneSteps, seen.finalMenu);
}

class CutsceneFlowTest : public testing::Test {
protected:
    void SetUp() override {
        if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
        ASSERT_TRUE(WriteDemoData(m_dir.Join("data")));
    }
    TempDir m_dir;
};

}  // namespace

// The opening's 3 s of music outlast its 2 s scene: with both delays about
// 3.75 s of steps, every frame of them showing the box under the grime,
// then the main menu.
TEST_F(CutsceneFlowTest, TheOpeningShowsItsSceneUnderTheGrimeAndSwitchesToTheMainMenu) {
    std::string dir = m_dir.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        FlowSeen seen = RunOpeningCutscene(dir);
        PrintSeen(seen);
        GL_CHECK_EQ(seen.finalMenu, kMenuMainMenu);
        GL_CHECK(seen.sceneFrames > 100);
        GL_CHECK_EQ(seen.sceneUnderGrime, seen.sceneFrames);
        GL_CHECK(seen.cutsceneSteps >= 222 && seen.cutsceneSteps <= 230);
    }));
}

// Both screen changes (to the cutscene, then to the main menu) show the
// loading menu over the window in every frame drawn until the new screen
// starts.
TEST_F(CutsceneFlowTest, AScreenChangeShowsTheLoadingMenuUntilTheNewScreenStarts) {
    std::string dir = m_dir.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        FlowSeen seen = RunOpeningCutscene(dir);
        PrintSeen(seen);
        GL_CHECK_EQ(seen.overlayRuns, 2);
        GL_CHECK(seen.overlayFrames > 10);
        GL_CHECK_EQ(seen.overlayBackdrop, seen.overlayFrames);
    }));
}
