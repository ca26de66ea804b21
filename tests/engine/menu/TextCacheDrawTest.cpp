// A text widget's glyph list under GL: the colours and the layout are baked
// into it, so a change of the effective alpha or of the rectangle shows only
// when the list is built again, and a move shows with the kept list.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/menu/TextWidget.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// White text pixels (and half-white ones, of alpha 0.5 over black) left of
// and right of the window's middle, in a 1280 x 720 frame.
struct TextPixels {
    int whiteLeft = 0;
    int whiteRight = 0;
    int halfLeft = 0;
};

TextPixels DrawAndCount(Menu* menu) {
    RenderBeginFrame();
    auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
    device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
    const float black[4] = {0, 0, 0, 1};
    device->SetClearColor(black);
    device->Clear(kClearColor | kClearDepth);
    RenderScene scene;
    scene.projection.SetOrthographic(0, 1280, 0, 720, 0, 1);
    scene.Begin(Matrix4::Identity);
    menu->Draw();
    scene.End();
    device->Flush();
    static uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
    glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    RenderEndFrame();
    TextPixels counts;
    for (int i = 0; i < kGLTestWindowSize * kGLTestWindowSize; ++i) {
        int x = i % kGLTestWindowSize;
        uint8_t value = pixels[4 * i];
        if (value > 230) (x < kGLTestWindowSize / 2 ? counts.whiteLeft : counts.whiteRight)++;
        if (value > 100 && value < 160 && x < kGLTestWindowSize / 2) counts.halfLeft++;
    }
    return counts;
}

class TextCacheDrawTest : public DemoDataTest {};

}  // namespace

TEST_F(TextCacheDrawTest, AlphaAndRectangleChangesRebuildTheListAndMovesKeepIt) {
    MenuFileDef def;
    def.fonts = {"Fonts/populaire"};
    MenuWidgetDef root = WidgetOf(kWidgetGroup, "root", -1);
    root.width = 1280;
    root.height = 720;
    def.widgets.push_back(root);
    MenuWidgetDef label = WidgetOf(kWidgetText, "label", 0);
    label.anchor = 0;
    label.pivot = 0;
    label.width = 640;
    label.height = 720;
    label.text = "MMMM";
    label.textPixels = 48;
    label.fontIndex = 0;
    label.alignment = 5;
    for (uint32_t& c : label.textColors) c = 0xFFFFFFFFu;
    def.widgets.push_back(label);
    m_temp.WriteFile("Menus/Text.qzmenu", MenuBytes(def));
    std::string error;
    ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        FontResource::RegisterType();
        AnimResource::RegisterType();
        InitMenuSystem();
        Widget::ForgetScreenReferenceRect();
        MenuResource* resource = MenuResource::Load("Menus/Text.qzmenu");
        PumpLoads();
        Menu* menu = new Menu(resource);
        resource->Release();
        TextWidget* text = AsTextWidget(menu->FindWidget("label"));

        TextPixels first = DrawAndCount(menu);
        GL_CHECK(first.whiteLeft > 10);
        GL_CHECK_EQ(first.whiteRight, 0);
        // A parent's alpha reaches the text: the list is built again, at half white.
        menu->GetRoot()->alpha = 0.5f;
        TextPixels faded = DrawAndCount(menu);
        GL_CHECK_EQ(faded.whiteLeft, 0);
        GL_CHECK(faded.halfLeft > 10);
        menu->GetRoot()->alpha = 1.0f;
        // A move keeps the list: the same glyphs, half the screen to the right.
        menu->GetRoot()->SetPosition(640, 0);
        TextPixels moved = DrawAndCount(menu);
        GL_CHECK_EQ(moved.whiteLeft, 0);
        GL_CHECK_EQ(moved.whiteRight, first.whiteLeft);
        GL_CHECK(text->HasCachedList());
        // A new rectangle lays the text out again: centred in a rectangle
        // reaching back over the left half.
        menu->GetRoot()->SetPosition(0, 0);
        text->size[0] = 1280;
        TextPixels wide = DrawAndCount(menu);
        GL_CHECK(wide.whiteLeft > 0 && wide.whiteRight > 0);
        delete menu;
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
