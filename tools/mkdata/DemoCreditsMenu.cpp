/*
 * Builds the credits menu and writes it below the output directory. The screen is a pale backdrop
 * with an empty scroll box over it and two prompts in the same place. The animations address
 * widgets by index, 0 for the root and 1 for the backdrop, so the order in which those are added
 * must not change.
 */
#include "tools/mkdata/DemoCreditsMenu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

MenuFileDef DemoCreditsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = Rgba(236, 228, 206, 255);
    def.widgets.push_back(backdrop);
    // Placed by its top left corner: the lines are laid out from there.
    MenuWidgetDef box = Widget(kWidgetCustom, "creditsText", 0, -380, -360, 760, 720);
    // With the origin at the corner, (-380, -360) from the centre is screen (260, 0), and the box
    // reaches to x = 1020.
    box.pivot = 0;
    box.className = "ScrollBox";
    def.widgets.push_back(box);
    MenuWidgetDef keys = Label("buttonsDefault", 0, 0, 330, 900, "Return: skip", 20);
    MenuWidgetDef pad = Label("buttonsController", 0, 0, 330, 900, "A: skip", 20);
    // Goes through pointers to recolour the two labels themselves. This has to happen before they
    // are added below, as the menu takes copies.
    for (MenuWidgetDef* prompt : {&keys, &pad})
        for (uint32_t& color : prompt->textColors) color = Rgba(90, 80, 60, 255);
    def.widgets.push_back(keys);
    def.widgets.push_back(pad);
    // "idle" holds alpha at 1 from first to last key: nothing visible changes, but the keys give
    // the animation its length.
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        AlphaAnimation("idle", 1, {{0, 1.0f}, {kDemoCreditsIdleFrames, 1.0f}}),
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoCreditsMenu(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Menus";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Credits.qzmenu", DemoCreditsMenu(), error);
}
