// A text widget's glyph list under GL: the colours and the layout are baked
// into it, so a change of the effective alpha or of the rectangle shows only
// when the list is built again, and a move shows with the kept list. The list
// is built again in place: an animated text allocates nothing once drawn.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/menu/TextWidget.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFramePool.h"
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

// A frame of the menu into scene (kept across frames, as a game keeps its
// views) whose Draw alone is counted: the engine's allocations.
uint64_t DrawCountingAllocations(Menu* menu, RenderScene& scene) {
    RenderBeginFrame();
    scene.projection.SetOrthographic(0, 1280, 0, 720, 0, 1);
    scene.Begin(Matrix4::Identity);
    const uint64_t before = GetAllocationCallCount();
    menu->Draw();
    const uint64_t allocations = GetAllocationCallCount() - before;
    scene.End();
    static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
    RenderEndFrame();
    return allocations;
}

class TextCacheDrawTest : public DemoDataTest {
protected:
    // Writes a menu of one white 48-pixel "MMMM" label, "label", over the
    // left half of a 1280 x 720 root.
    std::string WriteLabelMenu() {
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
        EXPECT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
        return m_temp.Path();
    }
};

}  // namespace

TEST_F(TextCacheDrawTest, AlphaAndRectangleChangesRebuildTheListAndMovesKeepIt) {
    std::string dir = WriteLabelMenu();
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

TEST_F(TextCacheDrawTest, AnAnimatedTextAllocatesNothingOnceDrawn) {
    std::string dir = WriteLabelMenu();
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

        // The draw data comes from frame pools, as in the game.
        RenderFramePool* pool = RenderFramePool::Create(1u << 20, 2);
        SetRenderFramePool(pool);
        RenderScene scene;
        DrawCountingAllocations(menu, scene);
        GL_CHECK(text->HasCachedList());
        // A fade and a growing rectangle: the list is built again every frame.
        uint64_t allocations = 0;
        for (int frame = 1; frame <= 30; ++frame) {
            menu->GetRoot()->alpha = 1.0f - 0.02f * static_cast<float>(frame);
            text->size[0] = 640.0f + static_cast<float>(frame);
            allocations += DrawCountingAllocations(menu, scene);
        }
        GL_CHECK_EQ(allocations, 0u);
        SetRenderFramePool(nullptr);
        delete pool;
        // What was built in place draws: at half white, as a list built anew would.
        menu->GetRoot()->alpha = 0.5f;
        text->size[0] = 640.0f;
        TextPixels faded = DrawAndCount(menu);
        GL_CHECK_EQ(faded.whiteLeft, 0);
        GL_CHECK(faded.halfLeft > 10);
        // A longer text grows the kept storage and draws all of its glyphs.
        menu->GetRoot()->alpha = 1.0f;
        TextPixels four = DrawAndCount(menu);
        text->SetText("MMMMMMMM");
        GL_CHECK(!text->HasCachedList());
        TextPixels eight = DrawAndCount(menu);
        GL_CHECK(eight.whiteLeft > four.whiteLeft);
        delete menu;
        PumpLoads();
        ShutdownMenuSystem();
        AnimResource::UnregisterType();
        FontResource::UnregisterType();
        StopRenderer();
    }));
}
