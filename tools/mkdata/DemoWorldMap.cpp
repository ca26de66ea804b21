/*
 * Builds the world map menu as a flat list of text widgets under one root group and writes it to a
 * file. Box makes a widget, and Add appends it and returns its index, which the title and the
 * covers need because the animations refer to widgets by index. The order of adding also layers
 * the picture, from backdrop, arrows and frames up to tiles, covers and eyes. Tile positions come
 * from one table, which DemoWorldMapTileCentre also uses to give screen coordinates.
 */
#include "tools/mkdata/DemoWorldMap.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

constexpr int kWorlds = 5;
// Tile centres relative to the screen's centre.
constexpr float kTiles[kWorlds][2] = {{-480, 100}, {-240, -120}, {0, 100}, {240, -120}, {480, 100}};
constexpr float kTileWidth = 160;
constexpr float kTileHeight = 120;
const char* const kNames[kWorlds] = {"Sky", "Waters", "Super-Nature", "Cyber", "Gears"};
const uint32_t kTileColors[kWorlds] = {0xFFE0A040u, 0xFFC06020u, 0xFF30A040u, 0xFFA040C0u, 0xFF404060u};

// The format must hold exactly one %d. Names longer than 31 characters would be cut off.
std::string Numbered(const char* format, int n) {
    char name[32];
    std::snprintf(name, sizeof name, format, n);
    return name;
}

// A text widget under the root: a box in colour, with text in white.
MenuWidgetDef Box(const std::string& name, float x, float y, float width, float height, uint32_t color,
                  const char* text = "", float pixels = 24) {
    MenuWidgetDef box;
    box.type = kWidgetText;
    box.name = name;
    // Index 0 is the root, so the root has to be the first widget in the list.
    box.parent = 0;
    box.transform[0] = x;
    box.transform[1] = y;
    box.width = width;
    box.height = height;
    box.backgroundColor = color;
    box.text = text;
    box.textPixels = pixels;
    for (uint32_t& c : box.textColors) c = Rgba(255, 255, 255, 255);
    box.alignment = 5;
    return box;
}

// The index stays valid because widgets are only ever appended; inserting or removing one later
// would point animations at the wrong widget.
int Add(MenuFileDef& def, MenuWidgetDef widget) {
    def.widgets.push_back(std::move(widget));
    return static_cast<int>(def.widgets.size()) - 1;
}

}  // namespace

// Adds half of 1280 x 720 to the table's offsets, with y growing downwards: world 1 is at (400,
// 240). w is not checked and must be 0 to 4.
void DemoWorldMapTileCentre(int w, float* x, float* y) {
    *x = 640 + kTiles[w][0];
    *y = 360 + kTiles[w][1];
}

MenuFileDef DemoWorldMapMenu() {
    MenuFileDef def;
    MenuWidgetDef root;
    root.type = kWidgetGroup;
    root.name = "root";
    root.width = 1280;
    root.height = 720;
    def.widgets.push_back(root);
    Add(def, Box("backdrop", 0, 0, 1280, 720, Rgba(16, 40, 32, 255)));
    // Each arrow sits midway between two neighbouring tiles; arrow1, between (-480, 100) and
    // (-240, -120), lands at (-360, -10).
    for (int n = 1; n < kWorlds; ++n) {
        float x = (kTiles[n - 1][0] + kTiles[n][0]) / 2;
        float y = (kTiles[n - 1][1] + kTiles[n][1]) / 2;
        Add(def, Box(Numbered("arrow%d", n), x, y, 60, 24, Rgba(240, 240, 240, 255)));
    }
    // The frames are 60 larger than the tiles both ways, which leaves a yellow edge of 30 on each
    // side. They go in before the tiles so that they lie behind them.
    for (int w = 0; w < kWorlds; ++w)
        Add(def, Box(Numbered("selectWorld%d", w + 1), kTiles[w][0], kTiles[w][1], kTileWidth + 60, kTileHeight + 60,
                     Rgba(255, 220, 0, 255)));
    for (int w = 0; w < kWorlds; ++w)
        Add(def, Box(Numbered("world%d", w + 1), kTiles[w][0], kTiles[w][1], kTileWidth, kTileHeight, kTileColors[w]));
    // Indexed by world number, not from 0, hence the extra entry. Entries 0 and 1 stay unused, as
    // world 1 has no cover.
    int covers[kWorlds + 1] = {};
    for (int n = 2; n <= kWorlds; ++n) {
        uint32_t color = n < kWorlds ? Rgba(96, 96, 96, 255) : Rgba(255, 96, 48, 255);
        covers[n] = Add(def, Box(Numbered("world%dUnlocked", n), kTiles[n - 1][0], kTiles[n - 1][1], kTileWidth,
                                 kTileHeight, color));
    }
    // Added after the covers, so that a cover does not hide the eyes.
    for (int w = 0; w < kWorlds; ++w)
        Add(def,
            Box(Numbered("eyesWorld%d", w + 1), kTiles[w][0], kTiles[w][1] - 20, 60, 16, Rgba(255, 255, 255, 255)));
    // All five names take the same spot, so only one can be readable at a time; the two button
    // prompts below share a place in the same way.
    for (int w = 0; w < kWorlds; ++w) Add(def, Box(Numbered("nameWorld%d", w + 1), 0, 300, 600, 48, 0, kNames[w], 36));
    Add(def, Box("scoreLabel", 420, -320, 200, 32, 0, "Score", 24));
    Add(def, Box("globalScore", 560, -320, 200, 32, 0, "0", 24));
    Add(def, Box("goldLabel", 420, -280, 200, 32, 0, "Gold", 24));
    Add(def, Box("globalGold", 560, -280, 200, 32, 0, "0", 24));
    Add(def, Box("buttonsDefault", -460, 320, 320, 32, 0, "Return: Play  Esc: Back", 20));
    Add(def, Box("buttonsController", -460, 320, 320, 32, 0, "A: Play  B: Back", 20));
    MenuWidgetDef title = Box("title", 0, -300, 600, 64, 0, "World Map", 40);
    // Matches the first key of "intro", so the title does not flash before the fade starts.
    // "intro" ends at 1, where "idle" begins and ends and "outro" starts, so they join without a
    // jump.
    title.alpha = 0.0f;
    int titleIndex = Add(def, title);

    def.animations = {
        AlphaAnimation("intro", titleIndex, {{0, 0.0f}, {12, 1.0f}}),
        AlphaAnimation("idle", titleIndex, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}),
        AlphaAnimation("outro", titleIndex, {{0, 1.0f}, {12, 0.0f}}),
    };
    // Stops before world 5, whose cover is the lit picture and has to fade the other way.
    for (int n = 2; n < kWorlds; ++n)
        def.animations.push_back(AlphaAnimation(Numbered("revealWorld%d", n), covers[n], {{0, 1.0f}, {30, 0.0f}}));
    def.animations.push_back(AlphaAnimation("revealWorld5", covers[kWorlds], {{0, 0.0f}, {30, 1.0f}}));
    return def;
}

bool WriteDemoWorldMap(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // An existing folder is not an error; only a real failure to create it ends here, before the
    // menu is built.
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/WorldMap.qzmenu", DemoWorldMapMenu(), error);
}
