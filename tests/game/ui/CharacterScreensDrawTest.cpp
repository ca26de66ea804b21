// The character screens drawn from the demo data and read back from the
// window: the character select screen's selector and platform images in
// their costume's colours, black where the selection cannot be chosen, and
// the character unlocked screen's card of the character the level unlocks.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/core/Image.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuKeys.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundGroup.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CharacterSelectScreen.h"
#include "game/ui/CharacterUnlockedScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/MenuMusic.h"
#include "game/zavuzi/CharacterList.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoCharacterSelectMenu.h"
#include "tools/mkdata/DemoCharacterUnlockedMenu.h"

namespace {

// Runs two menu screens on a real GL window and judges them by the colours that come back. Each
// test starts the services, loads a screen, steps it until its intro is over, then draws one frame
// into the shared g_pixels buffer and counts the pixels of expected colours inside boxes of the
// 1280x720 layout. A count speaks for the latest draw alone, so it has to be taken before the next
// one. The screen lives in an inner scope, so it is gone before the services are stopped.
constexpr int kSize = kGLTestWindowSize;
// The stepping loops are bounded in these steps, 120 being two seconds, so a screen stuck in its
// intro fails the state check instead of hanging the run.
constexpr float kStep = 1.0f / 60.0f;

// Four bytes a pixel, which also keeps each row a multiple of GL's default pack alignment of 4, so
// rows follow each other without padding.
uint8_t g_pixels[kSize * kSize * 4];

template <typename Screen>
void DrawAndRead(Screen& screen) {
    RenderBeginFrame();
    // The cast is unchecked and relies on StartRenderer having made the SDL device current.
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kSize, kSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    // Read after the flush and before the frame ends, so that the buffer holds what this frame
    // drew.
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, g_pixels);
    RenderEndFrame();
}

// Pixels within (dx, dy) of the screen point whose colour is within 24 of rgb.
int CountNear(float cx, float cy, float dx, float dy, uint32_t rgba) {
    // dx and dy are half extents: centre (400, 330) with 70 and 110 covers x 330 to 470 and y 220
    // to 440.
    int count = 0;
    for (int row = 0; row < kSize; ++row)
        for (int column = 0; column < kSize; ++column) {
            // Window rows count from the bottom; the screen's y from the top.
            float x = (column + 0.5f) * 1280.0f / kSize;
            float y = 720.0f - (row + 0.5f) * 720.0f / kSize;
            if (std::abs(x - cx) > dx || std::abs(y - cy) > dy) continue;
            const uint8_t* p = g_pixels + 4 * (row * kSize + column);
            bool near = true;
            // Red is in the lowest byte and alpha is ignored. For PackColor(230, 150, 40, 255) a
            // pixel passes with red 206 to 254, green 126 to 174 and blue 16 to 64.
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
    RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
    Widget::ForgetScreenReferenceRect();
    CreateGameResourcePools();
    LoadCharacterList();
    SoundManager::Create();
    // Both tests depend on the default save, where the night costume has not been found.
    ResetSaveGameDefaults();
    PumpLoads();
}

void StopServices() {
    // Music and outstanding loads are dealt with first, while the sound manager and the resource
    // pools they may use still exist; the rest goes down roughly in the reverse of the start
    // order.
    if (IsMenuMusicActive()) StopMenuMusic();
    PumpLoads();
    SoundManager::Destroy();
    UnloadCharacterList();
    DestroyGameResourcePools();
    ShutdownMenuSystem();
    AnimResource::UnregisterType();
    FontResource::UnregisterType();
    StopRenderer();
}

class CharacterScreensDrawTest : public DemoDataTest {};

}  // namespace

// The demo runner's classic costume in its orange on its green platform;
// the night costume, not found yet, a black selector on its own platform.
TEST_F(CharacterScreensDrawTest, TheSelectorShowsTheCostumeOrItsSilhouette) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartServices(dir);
        {
            CharacterSelectScreen screen;
            screen.Load();
            GL_CHECK_EQ(screen.GetPreloadedCount(), 4);
            PumpLoads();
            screen.Start();
            for (int i = 0; i < 120 && screen.GetState() != kCharacterSelectActive; ++i) screen.Update(kStep);
            GL_CHECK(screen.GetState() == kCharacterSelectActive);
            // Loads requested while the screen was starting are finished here, and one more update
            // follows before the draw.
            PumpLoads();
            screen.Update(kStep);
            const uint32_t orange = PackColor(230, 150, 40, 255);
            const uint32_t purple = PackColor(90, 70, 200, 255);
            // The platform colours differ by 40 in each channel, more than the tolerance of 24, so
            // one platform cannot be counted as the other.
            const uint32_t green = PackColor(70, 110, 70, 255);
            const uint32_t violet = PackColor(110, 70, 110, 255);
            const uint32_t black = PackColor(0, 0, 0, 255);
            DrawAndRead(screen);
            // This box spans the whole layout, so the count is compared with half of all the
            // window's pixels.
            const int backdrop = CountNear(640, 360, 640, 360, DemoCharacterSelectBackdrop());
            const int classic = CountNear(400, 330, 70, 110, orange);
            const int classicPlatform = CountNear(400, 490, 150, 25, green);
            GL_CHECK(backdrop > kSize * kSize / 2);
            GL_CHECK(classic > 100);
            GL_CHECK(classicPlatform > 50);
            // The key press moves from costume 0 to 1 and starts a switch, which has to finish
            // before the second draw.
            GL_CHECK(screen.OnButtonDown(Key(kMenuKeyDown)));
            for (int i = 0; i < 120 && screen.GetState() != kCharacterSelectActive; ++i) screen.Update(kStep);
            GL_CHECK_EQ(screen.GetCostume(), 1);
            DrawAndRead(screen);
            // Orange is counted too, so that a classic image left on the selector fails the zero
            // check as surely as the night costume shown in its own colours.
            const int night = CountNear(400, 330, 70, 110, purple) + CountNear(400, 330, 70, 110, orange);
            const int silhouette = CountNear(400, 330, 70, 110, black);
            const int nightPlatform = CountNear(400, 490, 150, 25, violet);
            GL_CHECK_EQ(night, 0);
            GL_CHECK(silhouette > 100);
            GL_CHECK(nightPlatform > 50);
            std::printf("backdrop %d, classic %d on %d, night %d / silhouette %d on %d\n", backdrop, classic,
                        classicPlatform, night, silhouette, nightPlatform);
            screen.Stop();
            screen.Unload();
            GL_CHECK_EQ(screen.GetPreloadedCount(), 0);
        }
        StopServices();
    }));
}

// Drawn after its intro, the screen shows the card of the level's character
// and no other; a level that unlocks nobody shows the bare backdrop.
TEST_F(CharacterScreensDrawTest, TheUnlockedCardIsTheLevelsCharacter) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartServices(dir);
        OpenWorldRegistry();
        SetCurrentWorldIndex(1);
        {
            CharacterUnlockedScreen screen;
            screen.Load();
            PumpLoads();
            const char* const prefixes[] = {"nsr", "dpl", "gtf", "retroMG", "hx", "clg"};
            // The same screen object serves both levels, with 5 first, so a card left visible from
            // level 5 would be caught on level 3, where all six counts must be zero.
            for (int level : {5, 3}) {
                // Set before Start, so that the screen begins with this level already current.
                SetCurrentLevelIndex(level);
                screen.Start();
                for (int i = 0; i < 200 && screen.GetState() != kCharacterUnlockedIdle; ++i) screen.Update(kStep);
                GL_CHECK(screen.GetState() == kCharacterUnlockedIdle);
                DrawAndRead(screen);
                for (const char* prefix : prefixes) {
                    const int count = CountNear(640, 340, 200, 150, DemoUnlockedCardColor(prefix));
                    const bool shown = level == 5 && std::string(prefix) == "dpl";
                    if (shown) {
                        GL_CHECK(count > 200);
                    } else {
                        GL_CHECK_EQ(count, 0);
                    }
                    // Prints only on a mismatch, either a missing card or stray pixels of another,
                    // to name the level and prefix that the failed check does not.
                    if (shown != (count > 0)) std::printf("level %d: %d pixels of %s\n", level, count, prefix);
                }
                const int backdrop = CountNear(640, 360, 640, 360, DemoCharacterUnlockedBackdrop());
                GL_CHECK(backdrop > kSize * kSize / 2);
                screen.Stop();
            }
            screen.Unload();
        }
        // The loop sound and the sound group are released before StopServices destroys the sound
        // manager, and the world index is reset before its registry closes.
        StopMenuLoopSound();
        UnloadSoundGroup27();
        SetCurrentWorldIndex(-1);
        CloseWorldRegistry();
        StopServices();
    }));
}
