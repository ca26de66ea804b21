// The error popup and the autosave indicator drawn under GL over a screen
// and read back: the demo data's popup menu with a notice, and an indicator
// square laid over the panel, which must cover it. The 64 x 64 window shows
// the 1280 x 720 projection: a pixel is 20 x 11.25 units.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/MenuFileWriter.h"
#include "authoring/PackageTocWriter.h"
#include "engine/anim/AnimResource.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuSystem.h"
#include "engine/menu/Widget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "game/ui/AutosaveIndicator.h"
#include "game/ui/ErrorPopup.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tools/mkdata/DemoMenus.h"

namespace {

// The demo indicator moved to the middle, 200 x 200 and fully opaque.
MenuFileDef CentredIndicator() {
    MenuFileDef def = AutoSaveLoadMenu();
    MenuWidgetDef& icon = def.widgets[1];
    icon.transform[0] = 0;
    icon.transform[1] = 0;
    icon.width = 200;
    icon.height = 200;
    for (AnimKeyDef& key : def.animations[0].data.curves[0].keys) key.value = 1.0f;
    return def;
}

struct Frame {
    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    // Row 0 is the top.
    const uint8_t* Pixel(int x, int row) const {
        return pixels + ((kGLTestWindowSize - 1 - row) * kGLTestWindowSize + x) * 4;
    }
    bool IsNear(int x, int row, int r, int g, int b) const {
        const uint8_t* p = Pixel(x, row);
        bool near = std::abs(p[0] - r) <= 3 && std::abs(p[1] - g) <= 3 && std::abs(p[2] - b) <= 3;
        if (!near) std::printf("pixel (%d, %d) is %d %d %d, not %d %d %d\n", x, row, p[0], p[1], p[2], r, g, b);
        return near;
    }
};

// A dark red screen, then the popups over it.
void DrawOverScreen(Frame& frame) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float screen[4] = {0.5f, 0, 0, 1};
    device->SetClearColor(screen);
    device->Clear(kClearColor | kClearDepth);
    DrawPopups();
    device->Flush();
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels);
    RenderEndFrame();
}

class PopupDrawTest : public DemoDataTest {};

TEST_F(PopupDrawTest, ANoticeAndTheIndicatorOverAScreen) {
    m_temp.WriteFile("Menus/AutoSaveLoad.qzmenu", [] {
        std::string bytes;
        std::string error;
        EXPECT_TRUE(BuildMenuFile(CentredIndicator(), &bytes, &error)) << error;
        return bytes;
    }());
    std::string error;
    ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        FontResource* font = FontResource::Get("Fonts/populaire");
        FontResource::SetDefault(font);
        font->Release();
        Widget::ForgetScreenReferenceRect();
        LoadPopupMenus();
        GL_CHECK(ErrorPopup::GetMenu() != nullptr);

        // Nothing up: the screen alone.
        Frame empty;
        DrawOverScreen(empty);
        GL_CHECK(empty.IsNear(32, 32, 128, 0, 0));

        ErrorPopup::ShowNotice(kNoticeStorageLost);
        for (int i = 0; i < 120 && ErrorPopup::GetState() != kPopupIdle; ++i) UpdatePopups(1.0f / 60.0f);
        GL_CHECK_EQ(ErrorPopup::GetState(), kPopupIdle);
        Frame notice;
        DrawOverScreen(notice);
        // The panel (260..1020 by 200..520) is dark blue, the screen shows around it.
        GL_CHECK(notice.IsNear(15, 44, 24, 32, 96));
        GL_CHECK(notice.IsNear(2, 2, 128, 0, 0));
        GL_CHECK(notice.IsNear(62, 60, 128, 0, 0));
        // The message: white glyphs inside the panel only.
        int lit = 0;
        for (int row = 0; row < kGLTestWindowSize; ++row)
            for (int x = 0; x < kGLTestWindowSize; ++x) {
                const uint8_t* p = notice.Pixel(x, row);
                if (p[0] < 150 || p[1] < 150) continue;
                ++lit;
                GL_CHECK(x >= 12 && x <= 51 && row >= 17 && row <= 47);
            }
        GL_CHECK(lit > 10);

        // The indicator is drawn over the popup.
        AutosaveIndicator::Show();
        UpdatePopups(1.0f / 60.0f);
        Frame both;
        DrawOverScreen(both);
        GL_CHECK(both.IsNear(32, 32, 255, 160, 0));
        GL_CHECK(both.IsNear(15, 44, 24, 32, 96));

        FreePopupMenus();
        FontResource::SetDefault(nullptr);
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}

}  // namespace
