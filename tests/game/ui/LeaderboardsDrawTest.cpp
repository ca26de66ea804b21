// The leaderboards screen drawn from the demo data with a score file of
// three names, read back from the window a piece at a time (the screen
// magnified so that its text is legible): the highlighted first row in
// magenta, the others in white, nothing below the last row, and a long
// name squeezed into its column.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "authoring/ScoreFileWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/TextWidget.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameResourcePools.h"
#include "game/save/SaveGameStorage.h"
#include "game/sound/SoundManager.h"
#include "game/ui/LeaderboardsScreen.h"
#include "game/zavuzi/PlayerInput.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoLeaderboardsMenu.h"

namespace {

constexpr int kSize = kGLTestWindowSize;
// Window pixels per screen unit while reading: the window shows 128 x 128 units.
constexpr float kZoom = 0.5f;
constexpr float kRegion = kSize / kZoom;
constexpr const char* kLongName = "Maximilian Bartholomew-Longname";

// The pixels of the 128 x 128 units of the screen from (x0, y0) (top left,
// in screen units), rows from the top.
struct Region {
    uint8_t pixels[kSize * kSize * 4];
    const uint8_t* At(int column, int rowFromTop) const {
        return pixels + 4 * ((kSize - 1 - rowFromTop) * kSize + column);
    }
};

void ReadRegion(LeaderboardsScreen& screen, float x0, float y0, Region* out) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    // A viewport larger than the window, moved so that (x0, y0) is its top
    // left (the device counts from the top left).
    const int width = static_cast<int>(1280 * kZoom);
    const int height = static_cast<int>(720 * kZoom);
    device->SetViewport(static_cast<int>(-x0 * kZoom), static_cast<int>(-y0 * kZoom), width, height);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, out->pixels);
    RenderEndFrame();
}

bool IsWhite(const uint8_t* p) { return p[0] > 160 && p[1] > 160 && p[2] > 160; }
bool IsMagenta(const uint8_t* p) { return p[0] > 120 && p[2] > 120 && p[1] < 60; }
// Brighter than the dark blue backdrop in red: some text.
bool IsText(const uint8_t* p) { return p[0] > 70; }

struct RowLook {
    int white = 0;
    int magenta = 0;
    float left = 1e9f;  // screen x of the leftmost and rightmost text pixel
    float right = -1e9f;
};

// The text pixels of a row's band between the screen x from and to.
RowLook LookAtRow(LeaderboardsScreen& screen, int row, float from, float to) {
    RowLook look;
    const float top = DemoLeaderboardRowY(row) - 14.0f;
    static Region region;
    for (float x0 = from; x0 < to; x0 += kRegion) {
        ReadRegion(screen, x0, top, &region);
        for (int r = 0; r < static_cast<int>(28 * kZoom); ++r)
            for (int c = 0; c < kSize; ++c) {
                const float x = x0 + (c + 0.5f) / kZoom;
                if (x >= to) continue;
                const uint8_t* p = region.At(c, r);
                look.white += IsWhite(p);
                look.magenta += IsMagenta(p);
                if (IsText(p)) {
                    look.left = std::min(look.left, x);
                    look.right = std::max(look.right, x);
                }
            }
    }
    return look;
}

class LeaderboardsDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(LeaderboardsDrawTest, RowsOfAScoreFileAreDrawnWithTheHighlightAndLongNamesSqueezed) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        InitGameFonts();
        AnimResource::RegisterType();
        InitMenuSystem();
        Widget::ForgetScreenReferenceRect();
        CreateGameResourcePools();
        SoundManager::Create();
        ResetSaveGameDefaults();
        {
            ServicesDataDir data;
            ScoreFileWriter file(108, 10);
            file.Add(0, kLongName, 5000000);
            file.Add(0, "Bo", 40000);
            file.Add(0, "Cy", 300);
            WriteBytesTo(data.Join("scores.dat"), file.Build());
            GameServicesSettings game;
            ServicesSession services(game.settings);
            SignInSlotWithoutDevice(0);
            LeaderboardsScreen screen;
            screen.Load();
            PumpLoads();
            screen.Start();
            screen.Update(0.0f);
            for (int i = 0;
                 i < 200 && (screen.GetState() != kLeaderboardsActive || screen.GetRefreshState() != kRefreshNone);
                 ++i) {
                PlatformServices::Update();
                screen.Update(1.0f / 60.0f);
            }
            GL_CHECK(screen.GetState() == kLeaderboardsActive);
            GL_CHECK_EQ(screen.GetRowCount(), 3);

            TextWidget* name = AsTextWidget(screen.GetMenu()->FindWidget("name1"));
            GL_CHECK(name != nullptr && name->size[0] > kLeaderboardNameWidth && name->scale[0] < 1.0f);
            TextWidget* shortName = AsTextWidget(screen.GetMenu()->FindWidget("name2"));
            GL_CHECK(shortName != nullptr && shortName->scale[0] == 1.0f && shortName->size[0] < 100.0f);

            // The whole table's width for the first three rows and the fourth.
            const float from = kDemoLeaderboardRankX - 60.0f;
            const float to = kDemoLeaderboardScoreX + 140.0f;
            RowLook rows[4];
            for (int r = 0; r < 4; ++r) rows[r] = LookAtRow(screen, r + 1, from, to);
            GL_CHECK(rows[0].magenta > 20);
            GL_CHECK_EQ(rows[0].white, 0);
            for (int r = 1; r < 3; ++r) {
                GL_CHECK(rows[r].white > 10);
                GL_CHECK_EQ(rows[r].magenta, 0);
            }
            GL_CHECK(rows[3].white + rows[3].magenta == 0 && rows[3].right < rows[3].left);
            for (int r = 0; r < 4; ++r)
                std::printf("row %d: white %d magenta %d text %.0f..%.0f\n", r + 1, rows[r].white, rows[r].magenta,
                            rows[r].left, rows[r].right);

            // The long name alone: squeezed into its 340 units, and filling them.
            const RowLook longName =
                LookAtRow(screen, 1, kDemoLeaderboardNameX - 200.0f, kDemoLeaderboardNameX + 200.0f);
            const float extent = longName.right - longName.left;
            GL_CHECK(extent <= kLeaderboardNameWidth + 4.0f);
            GL_CHECK(extent >= kLeaderboardNameWidth - 40.0f);
            std::printf("long name: %.0f..%.0f\n", longName.left, longName.right);
            screen.Stop();
            screen.Unload();
            DropPlayerForDevice(-1);
        }
        PumpLoads();
        SoundManager::Destroy();
        DestroyGameResourcePools();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        ShutdownGameFonts();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
