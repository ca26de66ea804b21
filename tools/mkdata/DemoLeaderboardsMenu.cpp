/*
 * Lays out the leaderboards screen in code and writes it as one menu file. The builder collects
 * widgets and hands back their indices, which later widgets use as parent and animations use as
 * target. Score rows are placed by the same row function that the header offers to callers, so the
 * two agree on where a row is. The rank, name and score texts start empty.
 */
#include "tools/mkdata/DemoLeaderboardsMenu.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Half of 1280 and of 720: the screen centre, from which child positions of the root are measured.
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;
constexpr float kFirstRowY = 190.0f;
constexpr float kRowStep = 36.0f;
constexpr float kRowPixels = 26.0f;

struct Builder {
    MenuFileDef def;

    // Returns the new widget's index. Indices stay valid as the list grows, while a reference into
    // the vector might not.
    int Add(const MenuWidgetDef& widget) {
        def.widgets.push_back(widget);
        return static_cast<int>(def.widgets.size()) - 1;
    }
    // A label at a screen position (from the top left).
    int Text(const char* name, float x, float y, float width, const char* text, float pixels, int parent = 0) {
        // Turns a position from the top left into an offset from the centre: (220, 190) becomes
        // (-420, -170). The subtraction is right for children of the root, the default parent; a
        // widget under another parent needs Add with its own offsets.
        return Add(Label(name, parent, x - kCentreX, y - kCentreY, width, text, pixels));
    }
};

}  // namespace

// Rows count from 1: row 1 is at 190 and row 10 at 190 + 36 * 9 = 514. The row is not checked
// against that range.
float DemoLeaderboardRowY(int row) { return kFirstRowY + kRowStep * static_cast<float>(row - 1); }

MenuFileDef DemoLeaderboardsMenu() {
    Builder b;
    b.def.materials.push_back(PlainMaterial());
    b.Add(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = Rgba(12, 20, 64, 255);
    b.Add(backdrop);

    b.Text("leaderboardTitle", 640, 60, 800, "Total Game Score", 40);
    b.Text("leaderboardSubtitle", 640, 110, 600, "", 28);
    // The arrows stand 300 to each side of the centre at 640, and the key letters 340, just
    // outside them.
    b.Text("subtitle1", 340, 110, 40, "<", 28);
    b.Text("subtitle2", 940, 110, 40, ">", 28);
    b.Text("subtitle3", 300, 110, 40, "A", 22);
    b.Text("subtitle4", 980, 110, 40, "D", 22);
    b.Text("headerKravnit", 640, 155, 900, "Rank          Name          Score", 22);
    // The longest name, "score10", takes 8 bytes with its terminator.
    char name[16];
    for (int n = 1; n <= 10; ++n) {
        const float y = DemoLeaderboardRowY(n);
        std::snprintf(name, sizeof name, "rank%d", n);
        b.Text(name, kDemoLeaderboardRankX, y, 80, "", kRowPixels);
        std::snprintf(name, sizeof name, "name%d", n);
        b.Text(name, kDemoLeaderboardNameX, y, 340, "", kRowPixels);
        std::snprintf(name, sizeof name, "score%d", n);
        b.Text(name, kDemoLeaderboardScoreX, y, 240, "", kRowPixels);
    }
    b.Text("empty", 640, 340, 600, "No scores yet", 32);

    // Made without Text, so the centre is taken off by hand: y 560 becomes 200.
    MenuWidgetDef refresh = Widget(kWidgetGroup, "scoresRefresh", 0, 0, 560 - kCentreY, 300, 40);
    refresh.flags |= 1;  // hidden
    const int indicator = b.Add(refresh);
    // Placed at the middle of its parent group, hence 0, 0 and no screen position.
    b.Add(Label("scoresRefreshText", indicator, 0, 0, 300, "Refreshing...", 24));

    b.Text("scoresTop", 340, 605, 200, "Top", 22);
    b.Text("scoresFriends", 640, 605, 200, "Friends", 22);
    b.Text("scoresGlobal", 940, 605, 200, "Global", 22);

    // Prompts 1 and 2 share one spot, as do 3 and 4, and 5 and 6; the three refresh prompts reuse
    // the same spots. Two texts of one spot shown together would overlap.
    b.Text("buttonsNormal1", 220, 650, 360, "Q / E: board", 22);
    b.Text("buttonsNormal2", 220, 650, 360, "Friends", 22);
    b.Text("buttonsNormal3", 640, 650, 360, "A / D: world or level", 22);
    b.Text("buttonsNormal4", 640, 650, 360, "Global", 22);
    b.Text("buttonsNormal5", 1060, 650, 360, "Back", 22);
    b.Text("buttonsNormal6", 1060, 650, 360, "Top", 22);
    b.Text("buttonsRefresh1", 220, 650, 360, "Q / E: board", 22);
    b.Text("buttonsRefresh2", 640, 650, 360, "Refreshing", 22);
    b.Text("buttonsRefresh3", 1060, 650, 360, "Back: cancel", 22);
    b.Text("buttonsDefault", 640, 690, 900, "Keys: Q E, A D, Up Down, Escape", 18);
    b.Text("buttonsController", 640, 690, 900, "Pad: shoulders, triggers, D-pad, B", 18);

    // Has a name but no keys, so it moves nothing.
    MenuAnimationDef idle;
    idle.name = "idle";
    // Target 0 is the root. The refresh animations target the indicator group, and their idle ends
    // on the alpha it starts with, so repeating it makes no jump.
    b.def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
        AlphaAnimation("scoresRefreshIntro", indicator, {{0, 0.0f}, {10, 1.0f}}),
        AlphaAnimation("scoresRefreshIdle", indicator, {{0, 1.0f}, {15, 0.4f}, {30, 1.0f}}),
        AlphaAnimation("scoresRefreshOutro", indicator, {{0, 1.0f}, {10, 0.0f}}),
    };
    return b.def;
}

bool WriteDemoLeaderboardsMenu(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Menus";
    std::error_code made;
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Leaderboards.qzmenu", DemoLeaderboardsMenu(), error);
}
