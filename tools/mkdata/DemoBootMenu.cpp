/*
 * Builds the boot screen's menu definition and writes it as a file. The animations name their
 * target by position in the widgets list: root is 0, backdrop 1, logo 2, ratingsText 3 and
 * kioskText 4, so a widget inserted earlier would shift them.
 */
#include "tools/mkdata/DemoBootMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

MenuFileDef BootMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors)
        color = Rgba(kDemoBootBackdrop[0], kDemoBootBackdrop[1], kDemoBootBackdrop[2], 255);
    def.widgets.push_back(backdrop);
    MenuWidgetDef logo = Label("logo", 0, 0, 0, 800, "VORTEL", 72);
    // The three texts start invisible, so each shows only while its own animation raises its
    // alpha.
    logo.alpha = 0.0f;
    def.widgets.push_back(logo);
    MenuWidgetDef ratings = Label("ratingsText", 0, 0, 200, 800, "Rated for everyone", 24);
    ratings.alpha = 0.0f;
    def.widgets.push_back(ratings);
    MenuWidgetDef kiosk = Label("kioskText", 0, 0, 260, 800, "Demo kiosk", 24);
    kiosk.alpha = 0.0f;
    def.widgets.push_back(kiosk);
    // "vortel" reaches full alpha at frame 40, holds it to 200 and is gone at 240. The other two
    // start at full alpha and reach 0 at frame 60.
    def.animations = {
        AlphaAnimation("vortel", 2, {{0, 0.0f}, {40, 1.0f}, {200, 1.0f}, {240, 0.0f}}),
        AlphaAnimation("ratings", 3, {{0, 1.0f}, {60, 0.0f}}),
        AlphaAnimation("kiosk", 4, {{0, 1.0f}, {60, 0.0f}}),
    };
    return def;
}

bool WriteDemoBootMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Boot.qzmenu", BootMenu(), error);
}
