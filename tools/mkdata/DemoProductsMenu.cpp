/*
 * Turns a small table of products into one menu and writes it to disk. Each table entry adds a
 * group, a panel and a title, plus an animation named after the product that drives the group's
 * alpha. Widgets name their parent by its index in def.widgets, so the root has to stay at index 0
 * and a group has to be pushed before its children.
 */
#include "tools/mkdata/DemoProductsMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

struct DemoProduct {
    const char* animation;
    const char* title;
    uint32_t color[3];
};

const DemoProduct kDemoProducts[] = {
    {"bacon", "Crispo Bacon", {200, 60, 50}},     {"brine", "Old Brine", {40, 140, 160}},
    {"burger", "Mega Burger", {190, 120, 40}},    {"sorrel", "Sorrel Fizz", {90, 170, 60}},
    {"grinds", "Dark Grinds", {90, 60, 40}},      {"grit", "True Grit", {150, 150, 140}},
    {"tolbek", "Tolbek Mints", {60, 200, 170}},   {"wumble", "Wumble Pops", {200, 90, 180}},
    {"kravnit", "Kravnit Power", {230, 210, 40}}, {"turtle", "Turtle Wax", {40, 110, 60}},
};

}  // namespace

MenuFileDef ProductsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors)
        color = Rgba(kDemoProductsBackdrop[0], kDemoProductsBackdrop[1], kDemoProductsBackdrop[2], 255);
    def.widgets.push_back(backdrop);
    def.widgets.push_back(Label("buttonsDefault", 0, 0, 300, 800, "Space: skip", 24));
    def.widgets.push_back(Label("buttonsController", 0, 0, 300, 800, "A: skip", 24));
    for (const DemoProduct& product : kDemoProducts) {
        // Taken before the push, so the size equals the index the group is about to get: 4 for the
        // first product, after root, backdrop and two prompts, then 7, as each product adds three
        // widgets.
        const int group = static_cast<int>(def.widgets.size());
        MenuWidgetDef ad = Widget(kWidgetGroup, (std::string(product.animation) + "Ad").c_str(), 0, 0, -40, 640, 360);
        // The groups share one place, so if they started visible the panels would cover one
        // another.
        ad.alpha = 0.0f;
        def.widgets.push_back(ad);
        MenuWidgetDef panel = Widget(kWidgetImage, "panel", group, 0, 0, 640, 360);
        for (uint32_t& color : panel.cornerColors)
            color = Rgba(product.color[0], product.color[1], product.color[2], 255);
        def.widgets.push_back(panel);
        def.widgets.push_back(Label("title", group, 0, 0, 600, product.title, 48));
        // With 240 frames the keys fall at 0, 20, 220 and 240; a length under 40 would put them
        // out of order.
        const int last = kDemoProductFrames;
        def.animations.push_back(
            AlphaAnimation(product.animation, group, {{0, 0.0f}, {20, 1.0f}, {last - 20, 1.0f}, {last, 0.0f}}));
    }
    return def;
}

bool WriteDemoProductsMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Products.qzmenu", ProductsMenu(), error);
}
