/*
 * Builds the character select menu in memory, then writes it together with a flat-coloured
 * selector and platform image for each costume in the demo list. Widgets refer to one another by
 * their index in the menu's list, so the root goes in first and the helpers name parent 0. The
 * image names come from the costume records, which keeps the files on disk in step with the
 * character list. The first failure ends the run and leaves the files already written in place.
 */
#include "tools/mkdata/DemoCharacterSelectMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/Image.h"
#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoCharacters.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Children of the root, placed by screen coordinates.
MenuWidgetDef At(int type, const std::string& name, float x, float y, float width, float height) {
    // Screen coordinates start at the top left, while children of the root are placed from its
    // centre, hence half of 1280 x 720 comes off. The selector at (400, 330) ends up at (-240,
    // -30).
    return Widget(type, name.c_str(), 0, x - 640.0f, y - 360.0f, width, height);
}

MenuWidgetDef Text(const std::string& name, float x, float y, float width, const char* text, float pixels,
                   uint32_t color) {
    MenuWidgetDef label = Label(name.c_str(), 0, x - 640.0f, y - 360.0f, width, text, pixels);
    // A label carries several text colours; setting them all alike gives an even colour.
    for (uint32_t& c : label.textColors) c = color;
    return label;
}

// Returns the new widget's index, the number that parents and animations refer to. It stays valid
// because widgets are only appended.
int Add(MenuFileDef& def, MenuWidgetDef widget) {
    def.widgets.push_back(std::move(widget));
    return static_cast<int>(def.widgets.size()) - 1;
}

}  // namespace

uint32_t DemoCharacterSelectBackdrop() { return Rgba(200, 204, 210, 255); }

MenuFileDef DemoCharacterSelectMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = At(kWidgetImage, "backdrop", 640, 360, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = DemoCharacterSelectBackdrop();
    Add(def, backdrop);
    const uint32_t dark = Rgba(30, 30, 40, 255);
    Add(def, Text("title", 640, 60, 800, "Choose your runner", 40, dark));
    MenuWidgetDef selector = At(kWidgetCustom, "characterSelector", 400, 330, 160, 240);
    selector.className = "ProceduralImage";
    // The index is kept for "cycleCharacter" below, so widgets can be added ahead of the selector
    // without breaking that fade.
    const int selectorIndex = Add(def, selector);
    MenuWidgetDef platform = At(kWidgetCustom, "characterPlatform", 400, 490, 320, 60);
    platform.className = "ProceduralImage";
    Add(def, platform);
    // The names count from 1 but the column from 0: "costume1" sits at y = 150 and "costume9" at
    // 150 + 44 * 8 = 502. The texts start empty.
    for (int n = 1; n <= 9; ++n)
        Add(def, Text("costume" + std::to_string(n), 900, 150.0f + 44.0f * (n - 1), 360, "", 28, dark));
    Add(def, Text("new", 400, 180, 200, "New!", 30, Rgba(220, 60, 40, 255)));
    Add(def, Text("confirmText", 640, 600, 400, "Choose", 28, dark));
    // The keyboard and controller versions share one position, as do the two prompts below, so
    // move both of a pair together.
    Add(def, Text("confirmButton1", 500, 600, 120, "Return", 24, dark));
    Add(def, Text("confirmButton2", 500, 600, 120, "A", 24, dark));
    Add(def, Text("buttonsDefault", 640, 660, 900, "Arrows: choose   Return: confirm   Escape: back", 24, dark));
    Add(def, Text("buttonsController", 640, 660, 900, "D-pad: choose   A: confirm   B: back", 24, dark));

    MenuAnimationDef idle;
    idle.name = "idle";
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
        AlphaAnimation("cycleCharacter", selectorIndex, {{0, 0.0f}, {8, 1.0f}}),
    };
    return def;
}

TextureFileDef DemoCharacterImage(int width, int height, uint32_t color) {
    Image image(width, height, ImageFormat::Rgba8, true);
    // Forces the top byte, the alpha, to 255, so even a colour passed with a lower alpha gives an
    // opaque image.
    image.Fill(color | 0xFF000000u);
    TextureFileDef def;
    def.format = 1;
    def.width = width;
    def.height = height;
    def.levels.push_back(RawLevel(image));
    return def;
}

bool WriteDemoCharacterSelectMenu(const std::string& outDir, std::string* error) {
    // Both directories must exist before the files are opened. One that is already there is no
    // error, so the tool can run again over its own output.
    for (const char* dir : {"/Menus", "/Graphics/characters"}) {
        std::error_code made;
        std::filesystem::create_directories(outDir + dir, made);
        if (made) {
            *error = "cannot create " + outDir + dir;
            return false;
        }
    }
    if (!WriteMenuFile(outDir + "/Menus/CharacterSelect.qzmenu", DemoCharacterSelectMenu(), error)) return false;
    const uint32_t selectors[] = {PackColor(230, 150, 40, 255), PackColor(90, 70, 200, 255)};
    const uint32_t platforms[] = {PackColor(70, 110, 70, 255), PackColor(110, 70, 110, 255)};
    int costumeNumber = 0;
    for (const CharlistCharacterDef& character : DemoCharacterList().characters) {
        for (const CharlistCostumeDef& costume : character.costumes) {
            // The count runs on across characters and wraps at the two colours of each table:
            // costumes 0 and 1 get entries 0 and 1, a third would get entry 0 again. Change the 2
            // along with the table sizes.
            const int colour = costumeNumber++ % 2;
            if (!WriteTextureFile(outDir + "/" + costume.selectorModelName,
                                  DemoCharacterImage(64, 96, selectors[colour]), error) ||
                !WriteTextureFile(outDir + "/" + costume.platformModelName,
                                  DemoCharacterImage(128, 24, platforms[colour]), error))
                return false;
        }
    }
    return true;
}
