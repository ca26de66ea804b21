/*
 * Builds the title splash as two menu definitions and writes each as a file. Widgets are appended
 * in order, and parents and animations name a widget by its position in that list, so inserting
 * one earlier shifts the numbers. The splash takes in the running figure by file path.
 */
#include "tools/mkdata/DemoSplashMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

MenuWidgetDef Label(const char* name, int parent, float x, float y, const char* text, float pixels) {
    // The box is half as tall again as the text: 64 pixels give a height of 96.
    MenuWidgetDef label = Widget(kWidgetText, name, parent, x, y, 800, pixels * 1.5f);
    label.text = text;
    label.textPixels = pixels;
    for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
    label.alignment = 5;
    return label;
}

}  // namespace

MenuFileDef SplashMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = Rgba(120, 16, 24, 255);
    def.widgets.push_back(backdrop);
    MenuWidgetDef title = Label("title", 0, 0, -160, "Zintaro", 64);
    // Matches the first key of "introSplash", so the fade starts without a jump.
    title.alpha = 0.0f;
    def.widgets.push_back(title);
    // Both prompts share one spot, so showing them together would overlap the texts.
    def.widgets.push_back(Label("buttonsDefault", 0, 0, 220, "Press any key", 28));
    def.widgets.push_back(Label("buttonsController", 0, 0, 220, "Press Start", 28));
    MenuWidgetDef runner = Widget(kWidgetSubMenu, "runner", 0, 0, 60, 64, 64);
    runner.path = "Menus/SplashRun.qzmenu";
    def.widgets.push_back(runner);
    // Target 2 is the title, after root (0) and backdrop (1). "idle" ends on its starting value,
    // so it can repeat smoothly.
    def.animations = {
        AlphaAnimation("introSplash", 2, {{0, 0.0f}, {30, 1.0f}}),
        AlphaAnimation("idle", 2, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}),
        AlphaAnimation("outroSplash", 2, {{0, 1.0f}, {30, 0.0f}}),
    };
    return def;
}

MenuFileDef SplashRunMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 64, 64));
    MenuWidgetDef figure = Widget(kWidgetImage, "figure", 0, 0, 0, 64, 64);
    for (uint32_t& color : figure.cornerColors) color = Rgba(255, 210, 0, 255);
    def.widgets.push_back(figure);
    // Target 1 is the figure; 0 is the root.
    def.animations = {AlphaAnimation("mgRun", 1, {{0, 1.0f}, {10, 0.3f}, {20, 1.0f}})};
    return def;
}

bool WriteDemoSplashMenus(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // The nested figure goes first; if it fails, the splash is not written.
    return WriteMenuFile(dir + "/SplashRun.qzmenu", SplashRunMenu(), error) &&
           WriteMenuFile(dir + "/Splash.qzmenu", SplashMenu(), error);
}
