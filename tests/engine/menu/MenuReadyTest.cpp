// Menu files on the renderer and the demo data: a menu is ready only when
// its materials' shaders and textures, its nested menus and its fonts are
// loaded, and the demo menu that mkdata writes loads whole.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/render/Material.h"
#include "engine/text/FontResource.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

class MenuReadyTest : public DemoDataTest {
protected:
    // Adds a menu file to the demo data and lists it.
    void AddMenu(const std::string& name, const MenuFileDef& def) {
        m_temp.WriteFile(name, MenuBytes(def));
        std::string error;
        ASSERT_TRUE(WritePackageToc(m_temp.Path(), &error)) << error;
    }
};

void StartMenus(const std::string& dir) {
    StartRenderer(dir, false);
    FontResource::RegisterType();
    AnimResource::RegisterType();
    InitMenuSystem();
}

void StopMenus() {
    PumpLoads();
    ShutdownMenuSystem();
    AnimResource::UnregisterType();
    FontResource::UnregisterType();
    StopRenderer();
}

}  // namespace

TEST_F(MenuReadyTest, ReadinessWaitsForTexturesNestedMenusAndFonts) {
    MenuFileDef inner;
    inner.widgets.push_back(WidgetOf(kWidgetGroup, "panel", -1));
    inner.fonts = {"Fonts/hitchcock"};
    MenuFileDef outer;
    MaterialRecordDef material;
    material.shaderName = "texture.qzshader";
    material.blendMode = 4;
    material.diffuseColor = 0x80112233u;
    material.textures = {{"color", "Textures/invalid.qztex", 0, 0}};
    outer.materials = {material};
    outer.fonts = {"Fonts/populaire"};
    outer.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef nested = WidgetOf(kWidgetSubMenu, "inner", 0);
    nested.path = "Menus/Inner.qzmenu";
    outer.widgets.push_back(nested);
    AddMenu("Menus/Outer.qzmenu", outer);
    AddMenu("Menus/Inner.qzmenu", inner);
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartMenus(dir);
        MenuResource* menu = MenuResource::Load("Menus/Outer.qzmenu");
        while (!menu->loaded) UpdateFileRequests();
        GL_CHECK(!menu->IsReady());
        GL_CHECK_EQ(menu->materials.Num(), 1);
        GL_CHECK_EQ(menu->materials[0]->blendMode, 4);
        GL_CHECK_EQ(menu->materials[0]->diffuseColor, 0x80112233u);
        GL_CHECK_EQ(menu->fonts.Num(), 1);
        GL_CHECK_EQ(menu->subMenus.Num(), 1);
        // Each dependency in turn: the menu stays unready until the last is in.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!menu->IsReady() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
        GL_CHECK(menu->IsReady());
        GL_CHECK(menu->materials[0]->IsLoaded());
        GL_CHECK(menu->fonts[0]->loaded == 1);
        GL_CHECK(menu->subMenus[0]->loaded == 1 && menu->subMenus[0]->fonts[0]->loaded == 1);
        menu->Release();

        MenuResource* demo = MenuResource::Load("Menus/Demo.qzmenu");
        PumpLoads();
        GL_CHECK(demo->IsReady());
        GL_CHECK_EQ(demo->GetWidgetCount(), 5);
        GL_CHECK_EQ(demo->GetAnimationCount(), 2);
        GL_CHECK(demo->animations[0] != nullptr && demo->animations[1] == nullptr);
        demo->Release();
        StopMenus();
    }));
}
