/*
 * Builds the character unlocked menu from a table of cards and writes it as a single file. The
 * table drives both the widgets and the colour lookup, so a card's background and the colour
 * reported for its prefix cannot drift apart. The cards all lie on the same spot and are told
 * apart only by the prefix in their widget names. Widget 0 is the root, which the helpers use as
 * parent and the fades as target.
 */
#include "tools/mkdata/DemoCharacterUnlockedMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// One card: the prefix starts its four widget names and is the key for the colour lookup, the name
// is the text shown under it.
struct Card {
    const char* prefix;
    const char* name;
    uint32_t color;
};
const Card kCards[] = {
    {"nsr", "Nessa Rill", Rgba(200, 60, 60, 255)}, {"dpl", "Dapple", Rgba(60, 170, 80, 255)},
    {"gtf", "Gritfoot", Rgba(210, 170, 40, 255)},  {"retroMG", "Retro Marshal", Rgba(150, 80, 200, 255)},
    {"hx", "Hex", Rgba(40, 170, 200, 255)},        {"clg", "Clangor", Rgba(230, 110, 30, 255)},
};

// Children of the root, placed by screen coordinates.
MenuWidgetDef At(int type, const std::string& name, float x, float y, float width, float height) {
    // Turns screen coordinates into offsets from the root's centre: (640, 340) becomes (0, -20).
    return Widget(type, name.c_str(), 0, x - 640.0f, y - 360.0f, width, height);
}

MenuWidgetDef Box(const std::string& name, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = At(kWidgetImage, name, x, y, width, height);
    // Equal corners give a flat fill instead of a gradient.
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

MenuWidgetDef Text(const std::string& name, float x, float y, float width, const char* text, float pixels) {
    return Label(name.c_str(), 0, x - 640.0f, y - 360.0f, width, text, pixels);
}

}  // namespace

uint32_t DemoCharacterUnlockedBackdrop() { return Rgba(20, 30, 80, 255); }

// The match is exact and case-sensitive. Every card colour has alpha 255, so the 0 for an unknown
// prefix cannot be mistaken for a card.
uint32_t DemoUnlockedCardColor(const std::string& prefix) {
    for (const Card& card : kCards)
        if (prefix == card.prefix) return card.color;
    return 0;
}

MenuFileDef DemoCharacterUnlockedMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    def.widgets.push_back(Box("backdrop", 640, 360, 1280, 720, DemoCharacterUnlockedBackdrop()));
    def.widgets.push_back(Text("title", 640, 120, 900, "New runner unlocked!", 44));
    // Adds four widgets per card, 24 for the six. The background covers y = 190 to 490, so the
    // icon (270 to 390) and the shadow (418 to 442) lie inside it and the name at 530 falls below.
    for (const Card& card : kCards) {
        const std::string prefix = card.prefix;
        def.widgets.push_back(Box(prefix + "Background", 640, 340, 400, 300, card.color));
        def.widgets.push_back(Box(prefix + "Shadow", 640, 430, 160, 24, Rgba(10, 10, 10, 255)));
        def.widgets.push_back(Box(prefix + "Icon", 640, 330, 120, 120, Rgba(255, 255, 255, 255)));
        def.widgets.push_back(Text(prefix + "Name", 640, 530, 600, card.name, 36));
    }
    def.widgets.push_back(Text("buttonsDefault", 640, 660, 900, "Return: continue", 24));
    def.widgets.push_back(Text("buttonsController", 640, 660, 900, "A: continue", 24));

    MenuAnimationDef idle;
    idle.name = "idle";
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {60, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoCharacterUnlockedMenu(const std::string& outDir, std::string* error) {
    std::error_code made;
    std::filesystem::create_directories(outDir + "/Menus", made);
    if (made) {
        *error = "cannot create " + outDir + "/Menus";
        return false;
    }
    // The writer's result and its reason in *error go straight back to the caller.
    return WriteMenuFile(outDir + "/Menus/CharacterUnlocked.qzmenu", DemoCharacterUnlockedMenu(), error);
}
