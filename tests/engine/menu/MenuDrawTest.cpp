// Menus drawn under GL and read back: a written menu's image and text in a
// 1280 x 720 scene, a focused and an unfocused button, and a slider's three
// parts with their texture spans. The 64 x 64 window shows the 1280 x 720
// projection: a pixel is 20 x 11.25 units.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/menu/ButtonWidget.h"
#include "engine/menu/ImageWidget.h"
#include "engine/menu/SliderWidget.h"
#include "engine/menu/TextWidget.h"
#include "engine/render/Material.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/text/FontResource.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

// A frame of the screens' 1280 x 720 projection over the window.
class ScreenFrame {
public:
    ScreenFrame() {
        RenderBeginFrame();
        auto* device = static_cast<SDLRenderDevice*>(CurrentRenderDevice);
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        const float black[4] = {0, 0, 0, 1};
        device->SetClearColor(black);
        device->Clear(kClearColor | kClearDepth);
        scene.projection.SetOrthographic(0, 1280, 0, 720, 0, 1);
        scene.Begin(Matrix4::Identity);
    }
    void End() {
        scene.End();
        static_cast<SDLRenderDevice*>(CurrentRenderDevice)->Flush();
        glReadPixels(0, 0, kGLTestWindowSize, kGLTestWindowSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        RenderEndFrame();
    }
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
    // Pixels of the rectangle brighter than dark in any channel.
    int CountLit(int x0, int y0, int x1, int y1) const {
        int lit = 0;
        for (int row = y0; row < y1; ++row)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = Pixel(x, row);
                lit += (p[0] > 60 || p[1] > 60 || p[2] > 60) ? 1 : 0;
            }
        return lit;
    }

    RenderScene scene;
    uint8_t pixels[kGLTestWindowSize * kGLTestWindowSize * 4];
};

MaterialRecordDef TextureMaterial(const char* texture, int blendMode) {
    MaterialRecordDef material;
    material.shaderName = "texture.qzshader";
    material.blendMode = blendMode;
    material.cullMode = 0;
    material.depthTest = 0;
    material.flags = 0;
    material.textures.push_back({"color", texture, 0, 0});
    return material;
}

MenuWidgetDef Placed(int type, const char* name, int parent, float x, float y, float w, float h) {
    MenuWidgetDef widget = WidgetOf(type, name, parent);
    widget.anchor = 0;
    widget.pivot = 0;
    widget.transform[0] = x;
    widget.transform[1] = y;
    widget.width = w;
    widget.height = h;
    return widget;
}

class MenuDrawTest : public DemoDataTest {
protected:
    void AddFile(const std::string& name, const std::string& bytes) {
        m_temp.WriteFile(name, bytes);
        std::string error;
        ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    }
};

void StartMenus(const std::string& dir) {
    StartRenderer(dir, false);
    FontResource::RegisterType();
    AnimResource::RegisterType();
    InitMenuSystem();
    FontResource* font = FontResource::Get("Fonts/populaire");
    FontResource::SetDefault(font);
    font->Release();
    Widget::ForgetScreenReferenceRect();
}

void StopMenus() {
    PumpLoads();
    FontResource::SetDefault(nullptr);
    ShutdownMenuSystem();
    AnimResource::UnregisterType();
    FontResource::UnregisterType();
    StopRenderer();
}

Menu* LoadMenu(const char* path) {
    MenuResource* resource = MenuResource::Load(path);
    PumpLoads();
    GL_CHECK(resource->IsReady());
    Menu* menu = new Menu(resource);
    resource->Release();
    return menu;
}

}  // namespace

// Left half: an opaque red image; right half: a green image at alpha 0.5
// over black; white text in the top left quarter over the red.
TEST_F(MenuDrawTest, AnImageAndATextDrawTheirPixels) {
    MenuFileDef def;
    def.materials = {TextureMaterial("Textures/null.qztex", 1)};
    def.fonts = {"Fonts/populaire"};
    def.widgets.push_back(Placed(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    def.widgets[0].anchor = def.widgets[0].pivot = 5;
    MenuWidgetDef red = Placed(kWidgetImage, "red", 0, 0, 0, 640, 720);
    for (uint32_t& c : red.cornerColors) c = Rgba(255, 0, 0, 255);
    def.widgets.push_back(red);
    MenuWidgetDef green = Placed(kWidgetImage, "green", 0, 640, 0, 640, 720);
    for (uint32_t& c : green.cornerColors) c = Rgba(0, 255, 0, 255);
    green.alpha = 0.5f;
    def.widgets.push_back(green);
    MenuWidgetDef label = Placed(kWidgetText, "label", 0, 0, 0, 640, 360);
    label.text = "MMMM";
    label.textPixels = 48;
    label.fontIndex = 0;
    label.alignment = 5;
    for (uint32_t& c : label.textColors) c = Rgba(255, 255, 255, 255);
    def.widgets.push_back(label);
    AddFile("Menus/Draw.qzmenu", MenuBytes(def));
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartMenus(dir);
        Menu* menu = LoadMenu("Menus/Draw.qzmenu");
        TextWidget* text = AsTextWidget(menu->FindWidget("label"));
        ScreenFrame frame;
        menu->Draw();
        frame.End();
        GL_CHECK(frame.IsNear(2, 60, 255, 0, 0));
        GL_CHECK(frame.IsNear(30, 60, 255, 0, 0));
        GL_CHECK(frame.IsNear(34, 10, 0, 127, 0) || frame.IsNear(34, 10, 0, 128, 0));
        GL_CHECK(frame.IsNear(62, 60, 0, 127, 0) || frame.IsNear(62, 60, 0, 128, 0));
        // The text lies inside its rectangle (the top-left quarter), over the red.
        int white = 0;
        for (int row = 0; row < 64; ++row)
            for (int x = 0; x < 64; ++x) {
                const uint8_t* p = frame.Pixel(x, row);
                if (p[1] < 200) continue;
                if (x < 32 && row < 32)
                    ++white;
                else
                    GL_CHECK(x < 32 && row < 32);
            }
        GL_CHECK(white > 10);
        // The list is kept while only the matrix changes and rebuilt for a new text.
        GL_CHECK(text->HasCachedList());
        menu->GetRoot()->SetPosition(10, 0);
        {
            ScreenFrame moved;
            menu->Draw();
            moved.End();
        }
        GL_CHECK(text->HasCachedList());
        menu->SetWidgetText("label", "MMMM");
        GL_CHECK(!text->HasCachedList());
        // Transparent: nothing of its own.
        text->SetAlpha(0.0f);
        {
            ScreenFrame faded;
            menu->Draw();
            faded.End();
            GL_CHECK(faded.CountLit(0, 0, 32, 32) == 32 * 32);  // the red only
            int bright = 0;
            for (int row = 0; row < 32; ++row)
                for (int x = 0; x < 32; ++x) bright += faded.Pixel(x, row)[1] > 200 ? 1 : 0;
            GL_CHECK_EQ(bright, 0);
        }
        delete menu;
        StopMenus();
    }));
}

// Alpha and multiply materials pack the corner colours by their own rules.
TEST_F(MenuDrawTest, ImageCornerColoursFollowTheBlendMode) {
    MenuFileDef def;
    def.materials = {TextureMaterial("Textures/null.qztex", 1), TextureMaterial("Textures/null.qztex", 4)};
    def.widgets.push_back(Placed(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef blended = Placed(kWidgetImage, "blended", 0, 0, 0, 10, 10);
    blended.cornerColors[0] = Rgba(200, 100, 0, 255);
    blended.cornerColors[3] = Rgba(10, 20, 30, 0);
    blended.alpha = 0.5f;
    def.widgets.push_back(blended);
    MenuWidgetDef multiply = blended;
    multiply.name = "multiply";
    multiply.material = 1;
    def.widgets.push_back(multiply);
    AddFile("Menus/Colours.qzmenu", MenuBytes(def));
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartMenus(dir);
        Menu* menu = LoadMenu("Menus/Colours.qzmenu");
        uint32_t colors[4];
        ImageWidget* a = AsImageWidget(menu->FindWidget("blended"));
        a->GetPackedColors(a->GetEffectiveAlpha(), colors);
        GL_CHECK_EQ(colors[0], Rgba(200, 100, 0, 127));
        GL_CHECK_EQ(colors[1], Rgba(255, 255, 255, 127));
        GL_CHECK_EQ(colors[3], Rgba(10, 20, 30, 0));
        ImageWidget* m = AsImageWidget(menu->FindWidget("multiply"));
        m->GetPackedColors(m->GetEffectiveAlpha(), colors);
        // Toward white by 1 - 0.5: 200/255 + 0.5 clamps to 255, 100 gives 227.
        GL_CHECK_EQ(colors[0], Rgba(255, 227, 127, 255));
        GL_CHECK_EQ(colors[3], Rgba(255, 255, 255, 255));
        delete menu;
        StopMenus();
    }));
}

// A focused button (green image) and an unfocused one (blue at alpha 0.5),
// each with white text; then a slider whose texture is white (top) and red
// (bottom) in its left half and black in its right half.
TEST_F(MenuDrawTest, ButtonsAndSlidersDrawTheirParts) {
    Image ramp(8, 8, ImageFormat::Rgba8, true);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ramp.SetPixel(x, y,
                          x >= 4 ? Rgba(0, 0, 0, 255) : (y < 4 ? Rgba(255, 255, 255, 255) : Rgba(255, 0, 0, 255)));
    TextureFileDef texture;
    texture.width = 8;
    texture.height = 8;
    texture.filterMode = 0;  // nearest: the halves stay apart
    texture.levels.push_back(RawLevel(ramp));
    std::string textureBytes;
    std::string error;
    ASSERT_TRUE(BuildTextureFile(texture, &textureBytes, &error)) << error;
    AddFile("Textures/ramp.qztex", textureBytes);
    MenuFileDef def;
    def.materials = {TextureMaterial("Textures/ramp.qztex", 1)};
    def.widgets.push_back(Placed(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef focused = Placed(kWidgetButton, "focused", 0, 0, 0, 640, 360);
    focused.states[2].imageColor = Rgba(0, 255, 0, 255);
    focused.states[2].textColor = Rgba(255, 255, 255, 255);
    focused.states[2].text = "MM";
    focused.textSize = 48;
    def.widgets.push_back(focused);
    MenuWidgetDef plain = Placed(kWidgetButton, "plain", 0, 640, 0, 640, 360);
    plain.states[0].imageColor = Rgba(0, 0, 255, 255);
    plain.states[0].textColor = Rgba(255, 255, 255, 255);
    plain.states[0].text = "MM";
    plain.textSize = 48;
    plain.alpha = 0.5f;
    def.widgets.push_back(plain);
    MenuWidgetDef slider = Placed(kWidgetSlider, "slider", 0, 0, 360, 1280, 360);
    slider.sliderMaterials[0] = slider.sliderMaterials[1] = slider.sliderMaterials[2] = 0;
    slider.value = 0.5f;
    slider.flags = 6 | 1;
    def.widgets.push_back(slider);
    AddFile("Menus/Focus.qzmenu", MenuBytes(def));
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartMenus(dir);
        Menu* menu = LoadMenu("Menus/Focus.qzmenu");
        Material* plainMaterial = Material::CreateFromTextureFile("Textures/null.qztex");
        plainMaterial->SetBlendMode(1);
        plainMaterial->SetCullMode(0);
        PumpLoads();
        AsButtonWidget(menu->FindWidget("focused"))->SetMaterial(kButtonAllStates, plainMaterial);
        AsButtonWidget(menu->FindWidget("plain"))->SetMaterial(kButtonAllStates, plainMaterial);
        plainMaterial->Release();
        menu->Reset();
        GL_CHECK(menu->GetFocus() == menu->FindWidget("focused"));
        {
            ScreenFrame frame;
            menu->Draw();
            frame.End();
            GL_CHECK(frame.IsNear(1, 1, 0, 255, 0));
            GL_CHECK(frame.IsNear(62, 1, 0, 0, 127) || frame.IsNear(62, 1, 0, 0, 128));
            // Each button's text in its own half, at its own alpha.
            int brightLeft = 0;
            int halfRight = 0;
            for (int row = 0; row < 32; ++row)
                for (int x = 0; x < 64; ++x) {
                    const uint8_t* p = frame.Pixel(x, row);
                    if (x < 32 && p[0] > 200) ++brightLeft;
                    if (x >= 32 && p[0] > 100 && p[0] < 160) ++halfRight;
                }
            GL_CHECK(brightLeft > 5);
            GL_CHECK(halfRight > 5);
        }
        // The slider: filled to the middle, the knob (360 wide) at (1280 - 360) / 2.
        menu->FindWidget("slider")->SetHidden(false);
        menu->FindWidget("focused")->SetHidden(true);
        menu->FindWidget("plain")->SetHidden(true);
        {
            ScreenFrame frame;
            menu->Draw();
            frame.End();
            // The filled part spans u 0 to 0.5: coloured up to the knob (pixel 23).
            for (int x = 1; x < 22; ++x) GL_CHECK(frame.CountLit(x, 34, x + 1, 62) == 28);
            // The empty part spans u 0.5 to 1: black after the knob (pixel 41).
            GL_CHECK_EQ(frame.CountLit(43, 33, 64, 64), 0);
            // v turns with the projection as the knob's whole quad does: the
            // filled part's top and bottom rows match the knob's left half.
            const uint8_t* filledTop = frame.Pixel(5, 34);
            const uint8_t* knobTop = frame.Pixel(26, 34);
            const uint8_t* filledBottom = frame.Pixel(5, 61);
            const uint8_t* knobBottom = frame.Pixel(26, 61);
            GL_CHECK(std::abs(filledTop[1] - knobTop[1]) < 40);
            GL_CHECK(std::abs(filledBottom[1] - knobBottom[1]) < 40);
            GL_CHECK(std::abs(filledTop[1] - filledBottom[1]) > 150);
            // The knob's right half is the texture's black half.
            GL_CHECK_EQ(frame.CountLit(34, 34, 40, 62), 0);
        }
        delete menu;
        StopMenus();
    }));
}
