/*
 * Builds the pause overlay as a flat widget list with fades, then writes it as a menu file.
 * Everything hangs from one root group, so the fades that target the root cover the whole menu.
 * Positions are offsets from the parent's centre, and widgets refer to one another by the index
 * that Push returns. The texts and icons that depend on the level are given plain starting values
 * here.
 */
#include "tools/mkdata/DemoPauseMenu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

struct PauseButton {
    const char* name;
    const char* text;
    int32_t eventCode;
};

const PauseButton kButtons[] = {
    {"resume", "Resume", 7},    {"restart", "Restart", 8},
    {"options", "Options", 22}, {"leaderboards", "Leaderboards", 24},
    {"quit", "Quit", 9},
};
// Must equal the number of rows in kButtons, which both button loops index by it.
constexpr int kButtonCount = 5;

MenuWidgetDef Box(const char* name, int parent, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = Widget(kWidgetImage, name, parent, x, y, width, height);
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

// The index returned is how children, navigation and animations name this widget, so a parent has
// to be pushed before its children.
int Push(MenuFileDef& def, const MenuWidgetDef& widget) {
    def.widgets.push_back(widget);
    return static_cast<int>(def.widgets.size()) - 1;
}

}  // namespace

MenuFileDef DemoPauseMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    const int root = Push(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    // The constant holds alpha in the top byte and red in the lowest: FF, 78, 28, 14 in hex are
    // alpha 255, blue 120, green 40, red 20.
    const uint32_t panelColor = kDemoPausePanelColor;
    const int panel = Push(def, Box("panel", root, 0, 0, kDemoPausePanelWidth, kDemoPausePanelHeight, panelColor));
    const int title = Push(def, Label("title", panel, 0, -260, 400, "Paused", 36));
    Push(def, Label("levelName", panel, 0, -215, 480, "", 24));

    // The progress row: gold (or the boss icon), pluses, key and coin.
    const int gold = Push(def, Widget(kWidgetGroup, "tagGold", panel, -150, -165, 180, 36));
    Push(def, Label("goldLabel", gold, -60, 0, 80, "Gold", 22));
    Push(def, Label("numGold", gold, 10, 0, 50, "0", 22));
    Push(def, Label("slashGold", gold, 40, 0, 20, "/", 22));
    Push(def, Label("totalGold", gold, 70, 0, 50, "0", 22));
    // Shares its centre with "tagGold", so the two occupy the same spot in the row.
    Push(def, Box("bossIcon", panel, -150, -165, 36, 36, Rgba(220, 60, 40, 255)));
    const int pluses = Push(def, Widget(kWidgetGroup, "pluses", panel, 20, -165, 140, 36));
    for (int i = 0; i < 4; ++i) {
        const std::string name = "plus" + std::to_string(i + 1);
        // Centres fall at -52, -17, 18 and 53: boxes 24 wide with gaps of 11, inside the group's
        // 140.
        Push(def, Box(name.c_str(), pluses, -52.0f + 35.0f * i, 0, 24, 24, Rgba(90, 230, 90, 255)));
    }
    // Empty and full versions have the same place and size, for the key and the coin alike, so
    // swapping one for the other moves nothing.
    Push(def, Box("keyEmpty", panel, 140, -165, 28, 28, Rgba(90, 90, 90, 255)));
    Push(def, Box("keyFull", panel, 140, -165, 28, 28, Rgba(250, 210, 40, 255)));
    Push(def, Box("coinEmpty", panel, 190, -165, 28, 28, Rgba(90, 90, 90, 255)));
    Push(def, Box("coinFull", panel, 190, -165, 28, 28, Rgba(255, 190, 0, 255)));
    Push(def, Label("score", panel, 0, -115, 400, "0", 32));

    // Taken just before the loop, so it is the index of "resume"; the buttons must follow it
    // without a gap.
    const int firstButton = static_cast<int>(def.widgets.size());
    for (int i = 0; i < kButtonCount; ++i) {
        // Rows are 62 apart and 48 tall, leaving gaps of 14. Centres run from -30 to 218, so the
        // last button ends at 242, within the panel's half height of 300.
        MenuWidgetDef button = Widget(kWidgetButton, kButtons[i].name, panel, 20, -30.0f + 62.0f * i, 320, 48);
        for (MenuButtonStateDef& state : button.states) {
            state.text = kButtons[i].text;
            state.imageColor = Rgba(40, 60, 160, 255);
            state.textColor = Rgba(220, 220, 220, 255);
        }
        button.states[2].textColor = Rgba(255, 200, 40, 255);
        button.textSize = 28;
        button.eventCode = kButtons[i].eventCode;
        // Button i sits at firstButton + i, so its neighbours are one either side; the ends get a
        // single link each and the column does not wrap.
        if (i > 0) button.navigation.push_back({1, 2, firstButton + i - 1});
        if (i + 1 < kButtonCount) button.navigation.push_back({3, 2, firstButton + i + 1});
        def.widgets.push_back(button);
    }
    // Kept out of the loop above so that the button indices stay consecutive. Each bar uses its
    // button's y and ends at x = -152, 12 short of the button's left edge at -140.
    for (int i = 0; i < kButtonCount; ++i) {
        const std::string name = std::string("select") + kButtons[i].name;
        Push(def, Box(name.c_str(), panel, -160, -30.0f + 62.0f * i, 16, 40, Rgba(255, 176, 0, 255)));
    }

    def.animations.push_back(AlphaAnimation("Intro", root, {{0, 0.0f}, {12, 1.0f}}));
    // Starts at half alpha, not from nothing, so the menu is already partly visible on its first
    // frame.
    def.animations.push_back(AlphaAnimation("introQuick", root, {{0, 0.5f}, {4, 1.0f}}));
    // Targets the title, not the root, so the pulse leaves the alpha that the other animations
    // drive alone.
    def.animations.push_back(AlphaAnimation("Idle", title, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    def.animations.push_back(AlphaAnimation("Outro", root, {{0, 1.0f}, {12, 0.0f}}));
    def.animations.push_back(AlphaAnimation("transition", root, {{0, 1.0f}, {10, 0.0f}}));
    return def;
}

bool WriteDemoPauseMenu(const std::string& outDir, std::string* error) {
    std::error_code made;
    // A folder that already exists is not an error here; a real failure arrives in made and is
    // passed on through *error, which must therefore not be null.
    std::filesystem::create_directories(outDir + "/Menus", made);
    if (made) {
        *error = "cannot create " + outDir + "/Menus";
        return false;
    }
    return WriteMenuFile(outDir + "/Menus/PauseMenu.qzmenu", DemoPauseMenu(), error);
}
