// The settings and options screens drawn from the demo data and read back
// from the window: the vibration toggle's green square follows the option,
// and the how-to-play picture shows the colour of the sub-page turned to.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/MenuMusic.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/SettingsScreen.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoOptionsMenu.h"
#include "tools/mkdata/DemoSettingsMenu.h"

namespace {

// Both tests draw a screen into the GL test window, copy the window into g_pixels and count the
// pixels near an expected colour. A test starts the services, loads the screen, pumps the loads,
// starts it and steps it until it is active. CountNear works on whatever the last DrawAndRead left
// in the shared buffer, so each change on the screen needs a new draw before it can be checked.
// The screen is stopped, unloaded and destroyed before the services go down.
constexpr int kSize = kGLTestWindowSize;
constexpr float kStep = 1.0f / 60.0f;

uint8_t g_pixels[kSize * kSize * 4];

// The pixels are read after Flush and before RenderEndFrame, so they come from the frame still in
// progress. There is no Update here: a caller that wants the screen to move on has to step it
// first.
template <typename Screen>
void DrawAndRead(Screen& screen) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels);
    RenderEndFrame();
}

// Pixels within (dx, dy) of the screen point whose colour is within 24 of rgb.
int CountNear(float cx, float cy, float dx, float dy, uint32_t rgba) {
    int count = 0;
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column) {
            // Window rows count from the bottom; the screen's y from the top.
            float x = (column + 0.5f) * 1280.0f / kSize;
            // The half takes the middle of the pixel. Row 0 gives a y just under 720, the bottom
            // of the screen, and the last row one just above 0.
            float y = 720.0f - (row + 0.5f) * 720.0f / kSize;
            if (std::abs(x - cx) > dx || std::abs(y - cy) > dy) continue;
            const uint8_t* p = g_pixels + 4 * (row * kSize + column);
            bool near = true;
            // Red is the lowest byte of rgba, so shifting by 8 * c matches the byte order of
            // GL_RGBA; alpha is not compared. A green of 220 accepts 196 to 244.
            for (int c = 0; c < 3; ++c)
                near = near && std::abs(p[c] - static_cast<int>((rgba >> (8 * c)) & 0xFF)) <= 24;
            if (near) ++count;
        }
    return count;
}

InputEvent Key(uint32_t key) {
    InputEvent event = {};
    event.type = kInputKeyDown;
    event.key = key;
    return event;
}

void StartServices(const std::string& dir) {
    StartRenderer(dir, false);
    FontResource::RegisterType();
    AnimResource::RegisterType();
    InitMenuSystem();
    Widget::ForgetScreenReferenceRect();
    CreateGameResourcePools();
    SoundManager::Create();
    PumpLoads();
}

// Takes the services down in the reverse order of StartServices. The sounds are unloaded and the
// loads pumped while the sound manager still exists.
void StopServices() {
    if (IsMenuMusicActive()) StopMenuMusic();
    UnloadMenuSounds();
    PumpLoads();
    SoundManager::Destroy();
    DestroyGameResourcePools();
    ShutdownMenuSystem();
    AnimResource::UnregisterType();
    FontResource::UnregisterType();
    StopRenderer();
}

class OptionsScreensDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(OptionsScreensDrawTest, TheVibrationToggleShowsTheOption) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        // Set before the services start their threads: a thread's getenv
        // would race the setenv.
        EnvOverride config("XDG_CONFIG_DIR", (dir + "/config").c_str());
        StartServices(dir);
        {
            PlatformConfig platform;
            platform.saveFolder = "vortel_games/zintaro";
            InitUserDirectories(platform);
        }
        // The test needs vibration to be on after this load, since it looks for green before any
        // key is pressed.
        GameOptions::Load();
        float x = 0.0f, y = 0.0f;
        GL_CHECK(DemoSettingsWidgetCentre("vibrationToggle", &x, &y));
        const uint32_t green = 40 | 220 << 8 | 90 << 16;
        {
            // The inner block ends the screen's life before the options and services it uses are
            // shut down.
            SettingsScreen screen;
            screen.Load();
            PumpLoads();
            screen.Start();
            // At most 120 steps, two seconds of play, so a screen that never becomes active fails
            // the check below instead of hanging the test.
            for (int i = 0; i < 120 && screen.GetState() != kSettingsActive; ++i) screen.Update(kStep);
            GL_CHECK(screen.GetState() == kSettingsActive);
            DrawAndRead(screen);
            int on = CountNear(x, y, 30.0f, 18.0f, green);
            // The box is 60 by 36 units of a 1280 by 720 screen, about 1/427 of it, so few window
            // pixels fall inside and the threshold is low.
            GL_CHECK(on >= 2);
            // Return acts on the focused widget, so the focus is put on the option before the key
            // is sent.
            screen.GetMenu()->SetFocus(screen.GetMenu()->FindWidget("Vibration"));
            GL_CHECK(screen.OnButtonDown(Key(kMenuKeyReturn)));
            GL_CHECK(!GameOptions::GetVibration());
            DrawAndRead(screen);
            int off = CountNear(x, y, 30.0f, 18.0f, green);
            GL_CHECK_EQ(off, 0);
            std::printf("vibration toggle: %d green pixels on, %d off\n", on, off);
            screen.Stop();
            screen.Unload();
        }
        GameOptions::Shutdown();
        StopServices();
    }));
}

TEST_F(OptionsScreensDrawTest, TheHowToPlayPictureFollowsTheSubPage) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartServices(dir);
        {
            OptionsScreen screen;
            screen.Load();
            PumpLoads();
            screen.Start();
            for (int i = 0; i < 120 && screen.GetState() != kOptionsActive; ++i) screen.Update(kStep);
            DrawAndRead(screen);
            // The picture's centre, clear of the sub-page caption.
            GL_CHECK_EQ(CountNear(640.0f, 330.0f, 200.0f, 100.0f, DemoHowToPageColor(1)), 0);
            // The page change halts in kOptionsWaitingForBeat. The test gives the beat itself
            // through OnTick, then steps until the new page is active.
            screen.OnEvent(kOptionsHowToPlay, nullptr);
            for (int i = 0; i < 120 && screen.GetState() != kOptionsWaitingForBeat; ++i) screen.Update(kStep);
            screen.OnTick(0);
            for (int i = 0; i < 120 && screen.GetState() != kOptionsActive; ++i) screen.Update(kStep);
            GL_CHECK(screen.GetPage() == kOptionsPageHowToPlay);
            for (int page : {1, 2, 3, 4}) {
                // Sub-page 1 is there on arrival, so E is pressed just for 2, 3 and 4. No step
                // follows the key: the new picture must show in the very next draw.
                if (page > 1) GL_CHECK(screen.OnButtonDown(Key('E')));
                DrawAndRead(screen);
                // Each sub-page is checked against all four colours, so a picture left over from
                // the sub-page before would be caught too.
                for (int other = 1; other <= 4; ++other) {
                    int count = CountNear(640.0f, 330.0f, 200.0f, 100.0f, DemoHowToPageColor(other));
                    if (other == page) {
                        GL_CHECK(count >= 20);
                    } else {
                        GL_CHECK_EQ(count, 0);
                    }
                    if ((other == page) != (count > 0))
                        std::printf("sub-page %d: colour of %d on %d pixels\n", page, other, count);
                }
            }
            screen.Stop();
            screen.Unload();
        }
        StopServices();
    }));
}
