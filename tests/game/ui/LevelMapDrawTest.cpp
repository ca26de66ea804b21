// The demo level map of world 1 drawn under GL and read back: the map
// picture, an open node and the player's icon standing on the selected
// level, before and after the map scrolls. The 64 x 64 window shows the
// 1280 x 720 projection: a pixel is 20 x 11.25 units.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/SaveImageBuilder.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/LevelMapWidgets.h"
#include "game/ui/MenuMusic.h"
#include "game/zavuzi/CharacterList.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoLevelMap.h"

namespace {

struct Frame {
    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    // Row 0 is the top.
    const uint8_t* Pixel(int x, int row) const {
        return pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
    }
    bool IsNear(int x, int row, uint32_t color) const {
        const uint8_t* p = Pixel(x, row);
        int r = color & 0xFF, g = color >> 8 & 0xFF, b = color >> 16 & 0xFF;
        bool near = std::abs(p[0] - r) <= 4 && std::abs(p[1] - g) <= 4 && std::abs(p[2] - b) <= 4;
        if (!near) std::printf("pixel (%d, %d) is %d %d %d, not %d %d %d\n", x, row, p[0], p[1], p[2], r, g, b);
        return near;
    }
};

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

void Draw(LevelMapScreen& screen, Frame& frame) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels);
    RenderEndFrame();
}

// The picture's colour under a logical screen row at a scroll: its 360 rows
// cover the 1440 of the map, the file's first row at the bottom as every
// menu picture is drawn.
uint32_t PictureAt(float screenY, float scroll) {
    return DemoLevelMapColor(0, 359 - static_cast<int>((screenY + scroll) / 4.0f)) & 0xFFFFFFu;
}

class LevelMapDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(LevelMapDrawTest, TheDemoMapShowsItsPictureNodesAndIcon) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        FontResource* font = FontResource::Get("Fonts/populaire");
        FontResource::SetDefault(font);
        font->Release();
        RegisterCustomWidget("ProceduralImage", CreateProceduralImage);
        LoadCharacterList();
        CreateGameResourcePools();
        SoundManager::Create();
        SaveImageBuilder save(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume);
        for (int level : {0, 1, 14}) save.PatchU8(SaveImageBuilder::LevelOffset(0, level), 1);
        std::string bytes = save.Build();
        ReadSaveGameImage(reinterpret_cast<const uint8_t*>(bytes.data()), *SaveGame::GetData());
        LevelMapScreen::ResetSelection();
        {
            LevelMapScreen screen;
            screen.Init();
            screen.Load();
            PumpLoads();
            screen.Start();
            for (int i = 0; i < 30; ++i) {
                PumpLoads();
                screen.Update(1.0f / 60.0f);
            }
            Frame frame;
            Draw(screen, frame);
            // Level 1's node (502, 237) is open: green.
            GL_CHECK(frame.IsNear(24, 20, Rgb(60, 200, 80)));
            // The icon on level 0 (218, 237): its ring in the first costume's orange.
            GL_CHECK(frame.IsNear(10, 20, Rgb(255, 120, 0)));
            // The picture where no node stands, unscrolled.
            GL_CHECK(frame.IsNear(40, 50, PictureAt(50.5f * 11.25f, 0.0f)));

            // The icon walks to level 14 (1055, 1053): the map scrolls by 693.
            screen.SelectLevel(14);
            for (int i = 0; i < 120; ++i) screen.Update(1.0f / 60.0f);
            GL_CHECK(screen.GetMapWidget() != nullptr && screen.GetMapWidget()->scroll == 693.0f);
            Draw(screen, frame);
            // The icon's ring on level 14, now at (1055, 360); the picture
            // shows its lower part.
            GL_CHECK(frame.IsNear(53, 31, Rgb(255, 120, 0)));
            GL_CHECK(frame.IsNear(40, 50, PictureAt(50.5f * 11.25f, 693.0f)));
            screen.Stop();
            screen.Unload();
        }
        StopMenuMusic();
        if (AreMenuSoundsRequested()) UnloadMenuSounds();
        LevelMapScreen::ResetSelection();
        SoundManager::Destroy();
        DestroyGameResourcePools();
        UnloadCharacterList();
        ShutdownMenuSystem();
        StopRenderer();
    }));
}

// The pictures' ramps lighten row by row and stay opaque: a channel that ran
// past 255 wrapped into the next byte (the top of world 0's ramp turned from
// light blue to yellow).
TEST(DemoLevelMapPicture, EachWorldsRampRisesAndStaysOpaque) {
    for (int world = 0; world < 5; ++world) {
        uint32_t previous = DemoLevelMapColor(world, 0);
        for (int row = 1; row < 360; ++row) {
            const uint32_t color = DemoLevelMapColor(world, row);
            ASSERT_EQ(color >> 24, 255u) << "world " << world << " row " << row;
            for (int shift : {0, 8, 16})
                ASSERT_GE(color >> shift & 0xFF, previous >> shift & 0xFF)
                    << "world " << world << " row " << row << " channel " << shift / 8;
            previous = color;
        }
    }
}
