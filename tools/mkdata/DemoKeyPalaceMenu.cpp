/*
 * Builds the unlock screen as a list of widgets in memory, then writes it as one menu file.
 * Widgets refer to their parent by its index in that list, so the root is pushed first, as index
 * 0, and the others name 0 as parent. The animations pick out the title by index too, which ties
 * them to the push order.
 */
#include "tools/mkdata/DemoKeyPalaceMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Background, then foreground, of worlds 1 to 5.
const uint32_t kWorldColors[5][2][3] = {
    {{40, 90, 150}, {230, 200, 60}}, {{20, 70, 110}, {120, 220, 230}}, {{40, 90, 30}, {200, 120, 60}},
    {{50, 20, 80}, {60, 230, 200}},  {{80, 60, 50}, {210, 170, 90}},
};

MenuWidgetDef Panel(const std::string& name, float y, float width, float height, const uint32_t rgb[3]) {
    MenuWidgetDef panel = Widget(kWidgetImage, name.c_str(), 0, 0, y, width, height);
    for (uint32_t& color : panel.cornerColors) color = Rgba(rgb[0], rgb[1], rgb[2], 255);
    return panel;
}

}  // namespace

MenuFileDef KeyPalaceUnlockMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    const uint32_t dark[3] = {12, 12, 20};
    def.widgets.push_back(Panel("backdrop", 0, 1280, 720, dark));
    for (int w = 0; w < 5; ++w)
        def.widgets.push_back(Panel("BackgroundWorld" + std::to_string(w + 1), 0, 1280, 720, kWorldColors[w][0]));
    for (int w = 0; w < 5; ++w)
        def.widgets.push_back(Panel("ForegroundWorld" + std::to_string(w + 1), 60, 400, 300, kWorldColors[w][1]));
    // Read before the title is pushed, so it is the index the title is about to get: root 0,
    // backdrop 1, backgrounds 2 to 6, foregrounds 7 to 11, title 12. A widget pushed between here
    // and the title would take the three animations instead.
    const int title = static_cast<int>(def.widgets.size());
    MenuWidgetDef heading = Label("title", 0, 0, -240, 1000, "Key palace unlocked!", 56);
    // Equal to the intro's first key, so the fade starts from the title's resting value.
    heading.alpha = 0.0f;
    def.widgets.push_back(heading);
    def.widgets.push_back(Label("buttonsDefault", 0, 0, 300, 800, "Press Space", 28));
    def.widgets.push_back(Label("buttonsController", 0, 0, 300, 800, "Press A", 28));
    def.animations = {
        AlphaAnimation("intro", title, {{0, 0.0f}, {30, 1.0f}}),
        AlphaAnimation("idle", title, {{0, 1.0f}, {30, 0.7f}, {60, 1.0f}}),
        AlphaAnimation("outro", title, {{0, 1.0f}, {30, 0.0f}}),
    };
    return def;
}

bool WriteDemoKeyPalaceMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // The error code is tested, not the return value, which is also false when the folder already
    // exists.
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/KeyPalaceUnlock.qzmenu", KeyPalaceUnlockMenu(), error);
}
