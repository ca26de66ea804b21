/*
 * Lays out the rewards page from screen coordinates and writes it as a menu file. The category
 * names form one table that yields the buttons first and their highlights afterwards, followed by
 * ten numbered rows of tick and text. Buttons link to their neighbours by widget index, so they
 * have to be pushed one after another with nothing in between. Apart from the root, each widget is
 * a child of the root at index 0.
 */
#include "tools/mkdata/DemoRewardsMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// The middle of the 1280 x 720 screen. The other positions here count from the top left corner,
// while widgets are placed relative to the root's centre, so this is subtracted from them.
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;
constexpr float kButtonX = 250.0f;
constexpr float kFirstButtonY = 150.0f;
constexpr float kButtonStep = 56.0f;
constexpr float kRowX = 800.0f;
constexpr float kFirstRowY = 150.0f;
constexpr float kRowStep = 48.0f;

const char* const kButtons[] = {"Perfect",    "Jump",        "Avoid", "Attack", "Dance",
                                "Difficulty", "Exploration", "Gold",  "Score"};
// Follows the table, so a new category also gets its button, links and highlight.
constexpr int kButtonCount = static_cast<int>(sizeof kButtons / sizeof kButtons[0]);

int Add(MenuFileDef& def, const MenuWidgetDef& widget) {
    def.widgets.push_back(widget);
    return static_cast<int>(def.widgets.size()) - 1;
}

// Takes the centre in screen coordinates and converts it: the ticks at x = 460 are stored as -180.
// Label does no such conversion, so its callers subtract the centre themselves.
MenuWidgetDef Box(const std::string& name, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = Widget(kWidgetImage, name.c_str(), 0, x - kCentreX, y - kCentreY, width, height);
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

}  // namespace

MenuFileDef DemoRewardsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    Add(def, Box("backdrop", kCentreX, kCentreY, 1280, 720, Rgba(40, 24, 12, 255)));
    Add(def, Label("rewardsTitle", 0, 0, 70 - kCentreY, 800, "Rewards", 44));

    // Root, backdrop and title come before, so this is 3.
    const int firstButton = static_cast<int>(def.widgets.size());
    for (int i = 0; i < kButtonCount; ++i) {
        const float y = kFirstButtonY + kButtonStep * static_cast<float>(i);
        MenuWidgetDef button = Widget(kWidgetButton, kButtons[i], 0, kButtonX - kCentreX, y - kCentreY, 260, 44);
        for (MenuButtonStateDef& state : button.states) {
            state.text = kButtons[i];
            state.textColor = Rgba(220, 220, 220, 255);
        }
        // Has to follow the loop, which gives every state the same grey.
        button.states[2].textColor = Rgba(255, 200, 40, 255);
        button.textSize = 26;
        // Links to the button above, then to the one below. The target may not exist yet, but its
        // index is already known: "Jump", at index 4, links to 3 and 5. The first and last buttons
        // lack one link, so the column doesn't wrap round.
        if (i > 0) button.navigation.push_back({1, 2, firstButton + i - 1});
        if (i + 1 < kButtonCount) button.navigation.push_back({3, 2, firstButton + i + 1});
        Add(def, button);
    }
    for (int i = 0; i < kButtonCount; ++i)
        Add(def, Box(std::string("select") + kButtons[i], kButtonX - 150, kFirstButtonY + kButtonStep * i, 20, 36,
                     Rgba(255, 176, 0, 255)));

    // Counts from 1 because the number becomes part of the widget names; the tenth row lies at y =
    // 150 + 48 * 9 = 582.
    for (int n = 1; n <= 10; ++n) {
        const float y = kFirstRowY + kRowStep * static_cast<float>(n - 1);
        const std::string row = std::to_string(n);
        Add(def, Box("checkmark" + row, kRowX - 340, y, 24, 24, Rgba(80, 220, 80, 255)));
        Add(def, Label(("label" + row).c_str(), 0, kRowX - kCentreX, y - kCentreY, 620, "", 24));
    }
    Add(def, Label("buttonsDefault", 0, 0, 690 - kCentreY, 900, "Up / Down: category   Escape: back", 20));
    Add(def, Label("buttonsController", 0, 0, 690 - kCentreY, 900, "D-pad: category   B: back", 20));

    MenuAnimationDef idle;
    idle.name = "idle";
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoRewardsMenu(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Menus";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Rewards.qzmenu", DemoRewardsMenu(), error);
}
