/*
 * Builds the brightness screen's menu definition and writes it as a file. Small helpers turn
 * positions measured from the top left into the centre-based ones that widgets use, and return
 * list indices so that parents and animation targets need not be counted by hand. Root must be
 * added first, because the helpers use parent 0.
 */
#include "tools/mkdata/DemoBrightnessMenu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;

// A widget at a screen position (from the top left).
MenuWidgetDef At(int type, const std::string& name, int parent, float x, float y, float width, float height) {
    // A box at x 640, y 360 gets offset 0, 0, the middle of the root. This holds only for direct
    // children of the root.
    return Widget(type, name.c_str(), parent, x - kCentreX, y - kCentreY, width, height);
}

MenuWidgetDef Box(const std::string& name, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = At(kWidgetImage, name, 0, x, y, width, height);
    // Four equal corners give a flat fill instead of a gradient.
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

int Add(MenuFileDef& def, const MenuWidgetDef& widget) {
    def.widgets.push_back(widget);
    // The index is what children pass as parent and animations as target.
    return static_cast<int>(def.widgets.size()) - 1;
}

// A prompt group at the bottom holding one line.
void Prompt(MenuFileDef& def, const char* group, float y, const char* text) {
    const int parent = Add(def, At(kWidgetGroup, group, 0, 640, y, 1000, 40));
    // The label sits at 0, 0 because its position counts from the group, which At() has already
    // placed.
    def.widgets.push_back(Label((std::string(group) + "Text").c_str(), parent, 0, 0, 1000, text, 22));
}

}  // namespace

MenuFileDef DemoBrightnessMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    Add(def, Box("backdrop", 640, 360, 1280, 720, Rgba(0, 0, 0, 255)));
    // Label() takes centre-based positions, so 80 from the top becomes -280.
    const int title = Add(def, Label("title", 0, 0, 80 - kCentreY, 800, "Brightness", 44));
    for (int i = 0; i < 5; ++i) {
        // Integer division gives 0, 63, 127, 191 and 255, with exact black and white at the ends.
        const uint32_t grey = static_cast<uint32_t>(i * 255 / 4);
        Add(def, Box("ramp" + std::to_string(i + 1), 400.0f + 120.0f * i, 300, 100, 100, Rgba(grey, grey, grey, 255)));
    }
    MenuWidgetDef button = At(kWidgetButton, "brightness", 0, 640, 440, 360, 48);
    // Each state gets the same text and colour, so the button reads the same whichever state it is
    // in.
    for (MenuButtonStateDef& state : button.states) {
        state.text = "< Brightness >";
        state.textColor = Rgba(220, 220, 220, 255);
    }
    button.textSize = 28;
    Add(def, button);
    // The button spans x 460 to 820, so this bar, 428 to 452, stands just left of it.
    Add(def, Box("selectbrightness", 440, 440, 24, 40, Rgba(255, 176, 0, 255)));

    // The boot and menu variants share the same heights, 560 for actions and 620 for key legends,
    // so they would overlap if shown together.
    Prompt(def, "buttonsBoot", 560, "Left / Right: adjust    Accept: continue");
    Prompt(def, "buttonsMenu", 560, "Left / Right: adjust    Accept: keep    Back: cancel");
    Prompt(def, "buttonsDefault", 620, "Keys: cursor keys, Return");
    Prompt(def, "buttonsController", 620, "Pad: D-pad, A");
    Prompt(def, "buttonsDefault2", 620, "Keys: cursor keys, Return, Escape");
    Prompt(def, "buttonsController2", 620, "Pad: D-pad, A, B");

    // "intro" and "outro" target widget 0, so the root's alpha fades the whole menu.
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        AlphaAnimation("idle", title, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}),
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoBrightnessMenu(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Menus";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/BrightnessAdjust.qzmenu", DemoBrightnessMenu(), error);
}
