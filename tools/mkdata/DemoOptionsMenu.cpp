/*
 * Lays out the options screen as a flat list of widgets and a list of alpha animations, then
 * writes it as a menu file. Widgets name their parent, their navigation targets and their
 * animation targets by index, so a parent is added before its children and the index that Add
 * returns is kept for later use. Three page groups start invisible, and animations fade each of
 * them in and out as a whole. Positions are given in screen pixels and turned into offsets from
 * the parent's centre by At.
 */
#include "tools/mkdata/DemoOptionsMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

struct Entry {
    const char* name;
    const char* text;
    int32_t eventCode;
};

const Entry kEntries[] = {
    {"HowToPlay", "How to play", 26}, {"Controls", "Controls", 32}, {"Settings", "Settings", 31},
    {"Credits", "Credits", 23},       {"Back", "Back", 3},
};
// Must match the rows of kEntries, since the loops below trust it: a larger value would read past
// the end of the table.
constexpr int kEntryCount = 5;

const char* const kHowToCaptions[4] = {
    "Run: the runner runs by itself",
    "Jump and slide on the beat",
    "Kick and block what comes",
    "Collect gold for a higher mode",
};

// A widget of parent placed by screen coordinates; parent is a full-screen group.
MenuWidgetDef At(int type, const std::string& name, int parent, float x, float y, float width, float height) {
    // Widget takes an offset from the parent's centre, and a full-screen parent has its centre at
    // (640, 360). An entry at (640, 200) is therefore stored as (0, -160).
    return Widget(type, name.c_str(), parent, x - 640.0f, y - 360.0f, width, height);
}

MenuWidgetDef Box(const std::string& name, int parent, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = At(kWidgetImage, name, parent, x, y, width, height);
    // The same colour in each corner gives a flat fill instead of a gradient.
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

MenuWidgetDef Text(const std::string& name, int parent, float x, float y, float width, const char* text, float pixels) {
    // The box is half as tall again as the letters: 28-pixel text gets a height of 42.
    MenuWidgetDef label = At(kWidgetText, name, parent, x, y, width, pixels * 1.5f);
    label.text = text;
    label.textPixels = pixels;
    for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
    label.alignment = 5;
    return label;
}

// Returns the new widget's index, which stays valid as the list grows; a reference into the vector
// could dangle after the next push_back.
int Add(MenuFileDef& def, MenuWidgetDef widget) {
    def.widgets.push_back(std::move(widget));
    return static_cast<int>(def.widgets.size()) - 1;
}

// A full-screen group under the root, faded out until its intro.
int AddPage(MenuFileDef& def, const char* name) {
    // Parent 0 is the root, so the root has to be the first widget added.
    MenuWidgetDef page = At(kWidgetGroup, name, 0, 640, 360, 1280, 720);
    page.alpha = 0.0f;
    return Add(def, page);
}

// The page argument is the end of the animation's name, not a widget's name: "Options" gives
// "introOptions" and "outroOptions". The fade in takes introFrames, the fade out 12 frames
// whatever the page.
void AddFades(MenuFileDef& def, const std::string& page, int widget, int introFrames) {
    def.animations.push_back(AlphaAnimation("intro" + page, widget, {{0, 0.0f}, {introFrames, 1.0f}}));
    def.animations.push_back(AlphaAnimation("outro" + page, widget, {{0, 1.0f}, {12, 0.0f}}));
}

}  // namespace

uint32_t DemoHowToPageColor(int page) {
    switch (page) {
        case 1:
            return Rgba(220, 40, 40, 255);
        case 2:
            return Rgba(40, 200, 60, 255);
        case 3:
            return Rgba(40, 80, 230, 255);
        // Page 4 comes here for its yellow, and so does a number outside 1 to 4.
        default:
            return Rgba(240, 220, 30, 255);
    }
}

MenuFileDef OptionsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    Add(def, Box("backdrop", 0, 640, 360, 1280, 720, Rgba(14, 52, 60, 255)));
    const int title = Add(def, Text("title", 0, 640, 70, 800, "Options", 48));

    const int optionsPage = AddPage(def, "optionsPage");
    // The index the first button is about to get: root, backdrop, title and optionsPage take 0 to
    // 3, so the buttons are 4 to 8.
    const int firstEntry = static_cast<int>(def.widgets.size());
    for (int i = 0; i < kEntryCount; ++i) {
        MenuWidgetDef button = At(kWidgetButton, kEntries[i].name, optionsPage, 640, 200.0f + 70.0f * i, 280, 48);
        for (MenuButtonStateDef& state : button.states) {
            state.text = kEntries[i].text;
            state.textColor = Rgba(220, 220, 220, 255);
        }
        // Has to follow the loop, which has just set this state to grey like the others.
        button.states[2].textColor = Rgba(255, 200, 40, 255);
        button.textSize = 28;
        button.eventCode = kEntries[i].eventCode;
        // Neighbours are found by arithmetic on firstEntry, so the buttons must be consecutive:
        // "Settings" is 6 and links to 5 and 7. The first has no link back and the last none
        // onward, so the column does not wrap.
        if (i > 0) button.navigation.push_back({1, 2, firstEntry + i - 1});
        if (i + 1 < kEntryCount) button.navigation.push_back({3, 2, firstEntry + i + 1});
        Add(def, button);
    }
    // The bars have a loop of their own because adding each beside its button would break the run
    // of indices that the navigation counts on.
    for (int i = 0; i < kEntryCount; ++i)
        Add(def, Box(std::string("select") + kEntries[i].name, optionsPage, 460, 200.0f + 70.0f * i, 24, 40,
                     Rgba(255, 176, 0, 255)));

    const int howToPage = AddPage(def, "howToPlayPage");
    for (int n = 1; n <= 4; ++n) {
        // Pages count from 1 in the names and colours but from 0 in the captions. The four
        // pictures share one place, as do the captions, so they overlap if shown together.
        std::string prefix = "howto" + std::to_string(n);
        Add(def, Box(prefix + "a", howToPage, 640, 330, 600, 280, DemoHowToPageColor(n)));
        Add(def, Text(prefix + "b", howToPage, 640, 520, 900, kHowToCaptions[n - 1], 28));
    }
    const int pageNumber = Add(def, Text("pageNumber", howToPage, 640, 590, 200, "1", 28));
    Add(def, Text("howToPlayKeys", howToPage, 640, 630, 600, "Q / E: turn the page", 22));

    const int controlsPage = AddPage(def, "controlsPage");
    const int controlsTitle = Add(def, Text("controlsTitle", controlsPage, 640, 160, 800, "Controls", 36));
    const char* const keys[] = {"Space: jump", "S: slide", "D: kick", "A: block", "Escape: pause"};
    for (int i = 0; i < 5; ++i)
        Add(def, Text("controlsKey" + std::to_string(i + 1), controlsPage, 640, 240.0f + 60.0f * i, 600, keys[i], 28));

    const int prompts = Add(def, At(kWidgetGroup, "buttons", 0, 640, 680, 1280, 40));
    // This parent is centred at (640, 680), not mid-screen, so (640, 360) here means no offset
    // from it and the text lands at y = 680. Both prompts share that spot.
    Add(def, Text("buttonsDefault", prompts, 640, 360, 800, "Return: choose   Esc: back", 24));
    Add(def, Text("buttonsController", prompts, 640, 360, 800, "A: choose   B: back", 24));

    AddFades(def, "Options", optionsPage, 20);
    def.animations.push_back(AlphaAnimation("introQuick", optionsPage, {{0, 0.0f}, {6, 1.0f}}));
    AddFades(def, "HowToPlay", howToPage, 20);
    AddFades(def, "Controls", controlsPage, 20);
    // The pulses act on single texts and the fades on page groups, so the two never drive the same
    // widget's alpha. Starting and ending at 1 lets a pulse repeat without a jump.
    def.animations.push_back(AlphaAnimation("idleOptions", title, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    def.animations.push_back(AlphaAnimation("idleHowToPlay", pageNumber, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    def.animations.push_back(AlphaAnimation("idleControls", controlsTitle, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}));
    return def;
}

bool WriteDemoOptionsMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Options.qzmenu", OptionsMenu(), error);
}
