/*
 * Assembles the level results menu through a small builder, paints plain character cards, and
 * writes both below an output directory. The builder appends widgets to its own menu definition
 * and hands back their indexes, which later calls use as parents and the animations use as
 * targets. The order of the calls therefore fixes the numbering, with the root first at index 0.
 * The writer makes its directories, then saves the menu, then one card per costume, and stops at
 * the first failure.
 */
#include "tools/mkdata/DemoResultsMenu.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/Image.h"
#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoCharacters.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Collects the menu while it is built. Callers keep indexes rather than references into
// def.widgets, because each push may move the vector's storage.
struct Builder {
    MenuFileDef def;

    // Appends a widget and returns its index. The parent is an index too, -1 for the root, and x
    // and y are offsets from that parent.
    int Add(int type, const char* name, int parent, float x, float y, float width, float height) {
        MenuWidgetDef widget;
        widget.type = type;
        widget.name = name;
        widget.parent = parent;
        widget.transform[0] = x;
        widget.transform[1] = y;
        widget.width = width;
        widget.height = height;
        def.widgets.push_back(widget);
        return static_cast<int>(def.widgets.size()) - 1;
    }
    int Text(const char* name, int parent, float x, float y, float width, const char* text, float pixels,
             uint32_t color = Rgba(255, 255, 255, 255)) {
        // The box is one and a half times the text size high, so 28 pixel text gets a height of
        // 42.
        const int index = Add(kWidgetText, name, parent, x, y, width, pixels * 1.5f);
        // Add has just pushed this widget, so back() is the right one; the reference holds until
        // the next push.
        MenuWidgetDef& label = def.widgets.back();
        label.text = text;
        label.textPixels = pixels;
        for (uint32_t& c : label.textColors) c = color;
        label.alignment = 5;
        return index;
    }
    // A counted row: its label, the none / some marks and "num / total".
    void Row(const char* group, const char* label, float y, const char* none, const char* some, const char* slash,
             const char* num, const char* total) {
        // The children use offsets from this group, so the whole row moves with y alone. The none
        // and some marks lie on the same spot and are meant as alternatives. Only the label's name
        // is derived, "gold" giving "goldLabel"; the other names are passed in because they follow
        // no common pattern, as in "goldNone" but "slashGold".
        const int row = Add(kWidgetGroup, group, 0, 0, y, 900, 48);
        Text(none, row, -360, 0, 160, "-", 28, Rgba(165, 165, 165, 255));
        Text(some, row, -360, 0, 160, "+", 28, Rgba(255, 220, 0, 255));
        Text((std::string(group) + "Label").c_str(), row, -160, 0, 240, label, 28);
        Text(num, row, 120, 0, 100, "0", 28);
        Text(slash, row, 180, 0, 40, "/", 28);
        Text(total, row, 240, 0, 100, "0", 28);
    }
};

}  // namespace

MenuFileDef DemoResultsMenu() {
    Builder b;
    // The one material in the list, so it has index 0.
    MaterialRecordDef plain;
    plain.shaderName = "texture.qzshader";
    plain.blendMode = 1;
    plain.cullMode = 0;
    plain.depthTest = 0;
    plain.flags = 0;
    plain.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    b.def.materials.push_back(plain);

    b.Add(kWidgetGroup, "root", -1, 0, 0, 1280, 720);
    const int backdrop = b.Add(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : b.def.widgets[backdrop].cornerColors) color = Rgba(16, 72, 40, 255);
    b.Text("title", 0, 0, -300, 800, "Level complete", 44);
    b.Row("gold", "Gold", -200, "goldNone", "goldSome", "slashGold", "numGold", "totalGold");
    b.Row("pluses", "Pluses", -140, "plusNone", "plusSome", "slashPlus", "numPlus", "totalPlus");
    const int treasure = b.Add(kWidgetGroup, "treasure", 0, 0, -80, 900, 48);
    b.Text("treasureLabel", treasure, -160, 0, 240, "Treasure", 28);
    // As with the marks in the counted rows, "treasurePic" and "treasureCheck" overlap, and so do
    // the three key texts below: showing two of them at once would print one over the other.
    b.Text("treasurePic", treasure, 160, 0, 120, "?", 28, Rgba(165, 165, 165, 255));
    b.Text("treasureCheck", treasure, 160, 0, 120, "Found", 28, Rgba(255, 220, 0, 255));
    const int key = b.Add(kWidgetGroup, "key", 0, 0, -20, 900, 48);
    b.Text("keyLabel", key, -160, 0, 240, "Key", 28);
    b.Text("keyLocked", key, 160, 0, 160, "Locked", 28, Rgba(165, 165, 165, 255));
    b.Text("keyEmpty", key, 160, 0, 160, "Empty", 28, Rgba(165, 165, 165, 255));
    b.Text("keyFull", key, 160, 0, 160, "Key!", 28, Rgba(255, 220, 0, 255));
    b.Text("boss", 0, 0, -140, 600, "Boss defeated", 36, Rgba(255, 120, 80, 255));
    b.Text("score", 0, 0, 60, 600, "0", 56);
    b.Text("alternateExit", 0, 0, 120, 600, "Alternate exit", 24, Rgba(120, 200, 255, 255));
    // The indexes of both banners are kept because their animations fade these widgets alone,
    // while "intro" and "outro" act on the root.
    const int perfect = b.Text("perfect", 0, 0, 170, 600, "Perfect", 40, Rgba(255, 220, 0, 255));
    const int perfectPlus = b.Text("perfectPlus", 0, 0, 220, 600, "Perfect+", 40, Rgba(255, 160, 0, 255));
    const int card = b.Add(kWidgetCustom, "characterCard", 0, 480, -60, 128, 192);
    b.def.widgets[card].className = "ProceduralImage";
    b.Text("checkpointBonus", 0, 0, 260, 600, "No checkpoint used", 24);
    const int board = b.Text("leaderboardText", 0, -440, 200, 300, "Leaderboard", 24);
    b.Text("leaderboardButton1", 0, -440, 240, 300, "Friends", 24);
    b.Text("leaderboardButton2", 0, -440, 280, 300, "Global", 24);
    b.Text("buttonsDefault", 0, 0, 320, 900, "Return: continue   J: retry", 24);
    b.Text("buttonsController", 0, 0, 320, 900, "A: continue   X: retry", 24);

    // Gets a name and nothing else, so the menu has an "idle" entry that changes no widget.
    MenuAnimationDef idle;
    idle.name = "idle";
    b.def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
        AlphaAnimation("perfect", perfect, {{0, 0.0f}, {20, 1.0f}}),
        AlphaAnimation("perfectPlus", perfectPlus, {{0, 0.0f}, {40, 1.0f}}),
        AlphaAnimation("leaderboardOutro", board, {{0, 1.0f}, {10, 0.0f}}),
    };
    return b.def;
}

// Gives the texture a single level, filled with one colour.
TextureFileDef DemoCardTexture(uint32_t color) {
    const int width = 64;
    const int height = 96;
    Image image(width, height, ImageFormat::Rgba8, true);
    // Sets the top byte, the alpha, whatever the caller passed: 0x00112233 becomes 0xFF112233.
    image.Fill(color | 0xFF000000u);
    TextureFileDef def;
    def.format = 1;
    def.width = width;
    def.height = height;
    def.levels.push_back(RawLevel(image));
    return def;
}

bool WriteDemoResultsMenu(const std::string& outDir, std::string* error) {
    // Both directories are made before the first write. An existing directory is no error, so the
    // tool can run again over its own output; a failure comes back in the error code instead of as
    // an exception.
    for (const char* dir : {"/Menus", "/Graphics/cards"}) {
        std::error_code made;
        std::filesystem::create_directories(outDir + dir, made);
        if (made) {
            *error = "cannot create " + outDir + dir;
            return false;
        }
    }
    if (!WriteMenuFile(outDir + "/Menus/ChallengeEnd1P.qzmenu", DemoResultsMenu(), error)) return false;
    const uint32_t colors[] = {PackColor(230, 150, 40, 255), PackColor(90, 70, 200, 255)};
    // Counts costumes across the whole list and isn't reset for each character, so the two colours
    // alternate from card to card. A character with three costumes gets colours 0, 1, 0 and the
    // next character starts with 1.
    int costumeNumber = 0;
    for (const CharlistCharacterDef& character : DemoCharacterList().characters)
        for (const CharlistCostumeDef& costume : character.costumes)
            if (!WriteTextureFile(outDir + "/" + costume.cardName, DemoCardTexture(colors[costumeNumber++ % 2]), error))
                return false;
    return true;
}
