/*
 * Builds two menu definitions in memory and writes them as .qzmenu files, the first hosting the
 * second through a sub-menu widget. Widgets go into one flat list, and parents, focus links and
 * animations name a widget by its position there, the root being 0. Most positions are read from
 * the list's size just before a widget is appended, so the order of the push_back calls is part of
 * the data. Inserting a widget near the front shifts the positions that are written as plain
 * numbers.
 */
#include "tools/mkdata/DemoMainMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Placed by screen coordinates: the centre of the widget, (0, 0) top left.
MenuWidgetDef At(int type, const std::string& name, int parent, float x, float y, float width, float height) {
    MenuWidgetDef widget;
    widget.type = type;
    widget.name = name;
    widget.parent = parent;
    // A child is stored relative to the middle of the 1280 x 720 screen, so (300, 160) becomes
    // (-340, -200). This holds for children of the root; under a group that sits elsewhere, (640,
    // 360) means the group's own centre.
    widget.transform[0] = parent < 0 ? x : x - 640.0f;
    widget.transform[1] = parent < 0 ? y : y - 360.0f;
    widget.width = width;
    widget.height = height;
    return widget;
}

// One colour on every corner gives a flat fill instead of a gradient.
MenuWidgetDef Box(const std::string& name, int parent, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = At(kWidgetImage, name, parent, x, y, width, height);
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

MenuWidgetDef LabelAt(const std::string& name, int parent, float x, float y, float width, const char* text,
                      float pixels) {
    // The box is half as tall again as the text: 48 pixel text gets a height of 72.
    MenuWidgetDef label = At(kWidgetText, name, parent, x, y, width, pixels * 1.5f);
    label.text = text;
    label.textPixels = pixels;
    for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
    label.alignment = 5;
    return label;
}

struct ButtonRow {
    const char* name;
    const char* text;
    int32_t eventCode;
};

const ButtonRow kButtons[] = {
    {"play", "Play", 5},         {"options", "Options", 22}, {"leaderboards", "Leaderboards", 24},
    {"stats", "Statistics", 27}, {"rewards", "Rewards", 19}, {"quit", "Quit", 30},
};
// Must equal the number of rows above: a larger value reads past the table, a smaller one drops
// the last buttons.
constexpr int kButtonCount = 6;

}  // namespace

MenuFileDef MainMenuAltMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(At(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    def.widgets.push_back(Box("backdrop", 0, 640, 360, 1280, 720, Rgba(28, 34, 48, 255)));
    def.widgets.push_back(LabelAt("title", 0, 640, 70, 800, "Zintaro", 48));
    // Position of the label just appended, after the root (0) and the backdrop (1); "idle" needs
    // it.
    const int title = 2;

    // This is 3, so button i sits at firstButton + i and the column takes positions 3 to 8.
    const int firstButton = static_cast<int>(def.widgets.size());
    for (int i = 0; i < kButtonCount; ++i) {
        MenuWidgetDef button = At(kWidgetButton, kButtons[i].name, 0, 300, 160.0f + 64.0f * i, 280, 48);
        for (MenuButtonStateDef& state : button.states) {
            state.text = kButtons[i].text;
            state.textColor = Rgba(220, 220, 220, 255);
        }
        // Has to follow the loop, which would otherwise paint this state grey again.
        button.states[2].textColor = Rgba(255, 200, 40, 255);
        button.textSize = 28;
        button.eventCode = kButtons[i].eventCode;
        // Links lead to the button above (1) and the one below (3). "options", at position 4,
        // leads to 3 and 5; the guards leave the first button without a link up and the last
        // without one down, so the focus does not wrap and no link leaves the column.
        if (i > 0) button.navigation.push_back({1, 2, firstButton + i - 1});
        if (i + 1 < kButtonCount) button.navigation.push_back({3, 2, firstButton + i + 1});
        def.widgets.push_back(button);
    }
    // The same 160 + 64 * i as for the buttons keeps each bar level with its own; change both
    // together.
    for (int i = 0; i < kButtonCount; ++i)
        def.widgets.push_back(
            Box(std::string("select") + kButtons[i].name, 0, 130, 160.0f + 64.0f * i, 24, 40, Rgba(255, 176, 0, 255)));

    const uint32_t worldColors[5] = {Rgba(40, 160, 60, 255), Rgba(40, 90, 200, 255), Rgba(200, 170, 90, 255),
                                     Rgba(130, 60, 180, 255), Rgba(190, 40, 40, 255)};
    // Taken before the pictures are appended, for the "idleWorld" animations below.
    const int firstWorld = static_cast<int>(def.widgets.size());
    for (int i = 0; i < 5; ++i)
        def.widgets.push_back(Box("world" + std::to_string(i + 1), 0, 900, 360, 400, 300, worldColors[i]));

    const int buttons = static_cast<int>(def.widgets.size());
    def.widgets.push_back(At(kWidgetGroup, "buttons", 0, 640, 680, 1280, 40));
    // Both prompts are children of the "buttons" group, so (640, 360) becomes offset (0, 0) and
    // they lie on each other at the group's centre, (640, 680) on the screen.
    def.widgets.push_back(LabelAt("buttonsDefault", buttons, 640, 360, 400, "Return: choose", 24));
    def.widgets.push_back(LabelAt("buttonsController", buttons, 640, 360, 400, "A: choose", 24));
    const int connecting = static_cast<int>(def.widgets.size());
    MenuWidgetDef connectingLabel = LabelAt("connectingText", 0, 640, 640, 400, "Connecting...", 24);
    // Starts invisible; the "connecting" animation is what raises its alpha.
    connectingLabel.alpha = 0.0f;
    def.widgets.push_back(connectingLabel);
    MenuWidgetDef runner = At(kWidgetSubMenu, "runner", 0, 900, 600, 120, 120);
    // Has to match the name under which WriteDemoMainMenu stores the runner.
    runner.path = "Menus/MainMenuRunner.qzmenu";
    def.widgets.push_back(runner);

    def.animations.push_back(AlphaAnimation("intro", 0, {{0, 0.0f}, {20, 1.0f}}));
    def.animations.push_back(AlphaAnimation("idle", title, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    def.animations.push_back(AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}));
    // With the pictures at 15 to 19, "idleWorld3" drives position 17. First and last key are
    // equal, so the pulse can repeat without a jump.
    for (int i = 0; i < 5; ++i)
        def.animations.push_back(
            AlphaAnimation("idleWorld" + std::to_string(i + 1), firstWorld + i, {{0, 0.7f}, {60, 1.0f}, {120, 0.7f}}));
    def.animations.push_back(AlphaAnimation("connecting", connecting, {{0, 0.2f}, {20, 1.0f}, {40, 0.2f}}));
    return def;
}

MenuFileDef MainMenuRunnerMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    MenuWidgetDef root;
    root.type = kWidgetGroup;
    root.name = "root";
    root.width = 120;
    root.height = 120;
    def.widgets.push_back(root);
    MenuWidgetDef box;
    box.type = kWidgetImage;
    box.name = "runnerBox";
    box.parent = 0;
    box.width = 80;
    box.height = 80;
    for (uint32_t& corner : box.cornerColors) corner = Rgba(0, 200, 220, 255);
    def.widgets.push_back(box);
    // Position 1 is the box, appended right after the root.
    def.animations.push_back(AlphaAnimation("mgRun", 1, {{0, 1.0f}, {15, 0.5f}, {30, 1.0f}}));
    return def;
}

bool WriteDemoMainMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // Tests the error code and not the return value, because create_directories also returns false
    // when the directory already exists.
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // The runner is written only if the main menu was; a failure there leaves the first file on
    // disk.
    return WriteMenuFile(dir + "/MainMenuAlt.qzmenu", MainMenuAltMenu(), error) &&
           WriteMenuFile(dir + "/MainMenuRunner.qzmenu", MainMenuRunnerMenu(), error);
}
