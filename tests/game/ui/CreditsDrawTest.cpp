// The credits on the demo data with the game's fonts: the roll laid out
// line by line from the credits font's line heights, and the drawn screen
// read back (magnified, a piece of it) before the roll starts and part way
// through it.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/anim/AnimResource.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/levels/GameFonts.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundManager.h"
#include "game/ui/CreditsScreen.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ScrollBox.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr int kSize = kGLTestWindowSize;
constexpr float kZoom = 0.5f;  // window pixels per screen unit: 128 x 128 units shown
// The piece read: right of the middle, where the right-aligned lines end.
constexpr float kRegionX = 880.0f;
constexpr float kRegionY = 300.0f;

// Dark pixels (the black text on the pale backdrop) in the piece.
int CountTextPixels(CreditsScreen& screen) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    // A viewport larger than the window, moved so that the piece's corner is
    // its top left (the device counts from the top left).
    device->SetViewport(static_cast<int>(-kRegionX * kZoom), static_cast<int>(-kRegionY * kZoom),
                        static_cast<int>(1280 * kZoom), static_cast<int>(720 * kZoom));
    const float white[4] = {1, 1, 1, 1};
    device->SetClearColor(white);
    device->Clear(kClearColor | kClearDepth);
    screen.RenderOverlay(false);
    device->Flush();
    static uint8_t pixels[kSize * kSize * 4];
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    int dark = 0;
    for (int i = 0; i < kSize * kSize; ++i) dark += pixels[4 * i] < 150 && pixels[4 * i + 1] < 150;
    return dark;
}

bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

class CreditsDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(CreditsDrawTest, TheRollIsLaidOutByItsFontAndDrawnPartWayThrough) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        InitGameFonts();
        AnimResource::RegisterType();
        InitMenuSystem();
        RegisterCustomWidget("ScrollBox", CreateScrollBox);
        Widget::ForgetScreenReferenceRect();
        CreateGameResourcePools();
        SoundManager::Create();
        PumpLoads();
        {
            CreditsScreen screen;
            screen.Load();
            PumpLoads();
            screen.Start();
            screen.Update(0.0f);
            ScrollBox* box = screen.GetScrollBox();
            GL_CHECK(box != nullptr);
            FontResource* font = GetHitchcockFont();
            GL_CHECK(font != nullptr && font->FindNearestSize(24.0f) != nullptr);
            if (box != nullptr && font != nullptr && font->FindNearestSize(24.0f) != nullptr) {
                const float line = font->FindNearestSize(24.0f)->lineHeight;
                const float thanksLine = font->FindNearestSize(28.8f)->lineHeight;
                GL_CHECK(line > 0.0f);
                // The groups' sizes; the thanks title is the first of its group.
                const int groups[] = {11, 2, 1, 3, 3, 8, 1};
                GL_CHECK_EQ(box->GetLineCount(), 11 + 2 + 1 + 3 + 3 + 8 + 1 + 1);
                float y = 720.0f;
                int index = 0;
                for (int g = 0; g < 7 && index < box->GetLineCount(); ++g) {
                    for (int n = 0; n < groups[g] && index < box->GetLineCount(); ++n, ++index) {
                        const ScrollBoxLine& l = box->GetLine(index);
                        const bool thanksTitle = g == 5 && n == 0;
                        if (!Near(l.y, y))
                            std::printf("FAIL line %d (%s) at y %.2f, not %.2f\n", index, l.text, l.y, y);
                        GL_CHECK(Near(l.size, thanksTitle ? 28.8f : 24.0f));
                        GL_CHECK(l.lineFont == font && l.align == 2 && (l.color & 0xFFFFFFu) == 0);
                        GL_CHECK(Near(l.x, box->size[0]));
                        y += thanksTitle ? thanksLine : line;
                    }
                    if (g < 6) y += 2.0f * line;
                }
                const ScrollBoxLine& last = box->GetLine(box->GetLineCount() - 1);
                GL_CHECK(last.text[0] == '\0');
                GL_CHECK(Near(last.y, y + 720.0f));
                GL_CHECK(Near(box->GetMaxScroll(), last.y + line - 720.0f));
            }

            // Before the roll every line is below the box.
            const int before = CountTextPixels(screen);
            GL_CHECK_EQ(before, 0);
            // Part way: the first names have come up into the piece.
            for (int i = 0; i < 2000 && box != nullptr && box->GetScroll() < 720.0f - kRegionY + 60.0f; ++i)
                screen.Update(1.0f / 60.0f);
            GL_CHECK(screen.GetState() == kCreditsScrolling);
            const int during = CountTextPixels(screen);
            GL_CHECK(during > 20);
            std::printf("text pixels: %d before, %d part way (scroll %.1f)\n", before, during,
                        box != nullptr ? box->GetScroll() : -1.0f);
            screen.Stop();
            screen.Unload();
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
