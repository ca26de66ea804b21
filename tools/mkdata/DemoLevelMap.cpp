/*
 * Generates what the level map screens load: the node icons menu, the HUD menu, a map menu and a
 * background picture for each of five worlds, and an icon for each costume. The menus are built in
 * memory by small helpers that append widgets and return their indices, which then serve as
 * parents and animation targets; the first widget is therefore the root, index 0. The pictures are
 * filled pixel by pixel from a colour function that callers can also use to know what a row should
 * look like. Writing stops at the first file that fails, and files written before it stay.
 */
#include "tools/mkdata/DemoLevelMap.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "authoring/TextureFileWriter.h"
#include "engine/core/Image.h"
#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoCharacters.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Given to both anchor and pivot, so that a widget's position is counted from the top-left corner
// and not from the centre.
constexpr int kTopLeft = 0;
// Stretched over the map, one picture pixel covers 1280 / 64 = 20 units across and 1440 / 360 = 4
// down.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 360;  // drawn over the 1280 x 1440 map

// All four corners get one colour, which makes the square flat.
MenuWidgetDef Square(const char* name, int parent, float x, float y, float side, uint32_t color) {
    MenuWidgetDef square = Widget(kWidgetImage, name, parent, x, y, side, side);
    for (uint32_t& corner : square.cornerColors) corner = color;
    return square;
}

// A custom widget also carries a class name, apart from its widget name; the two can differ, as
// for the node menu's player icon.
MenuWidgetDef Custom(const char* className, const char* name, int parent, float x, float y, float width, float height) {
    MenuWidgetDef custom = Widget(kWidgetCustom, name, parent, x, y, width, height);
    custom.className = className;
    return custom;
}

// Sets the name alone, for an animation that must exist but changes nothing; Fade is the one that
// marks its animation as having data.
MenuAnimationDef Still(const char* name) {
    MenuAnimationDef animation;
    animation.name = name;
    return animation;
}

// An alpha animation of one widget from one value to another over frames.
MenuAnimationDef Fade(const char* name, int widget, float from, float to, int frames) {
    // Builds one curve with a key at each end and one clip that plays it, by index 0. The frame
    // count sets the last key, the curve's end and the clip's length, so they finish together: 12
    // frames at 60 per second last 0.2 seconds.
    MenuAnimationDef animation;
    animation.name = name;
    animation.hasData = true;
    AnimCurveDef curve;
    curve.endFrame = frames;
    curve.keys = {{0, from}, {frames, to}};
    animation.data.curves = {curve};
    AnimClipDef alpha;
    alpha.name = std::string(name) + "Alpha";
    alpha.type = 1;
    alpha.curve = 0;
    alpha.length = frames;
    alpha.framesPerSecond = 60;
    animation.data.clips = {alpha};
    animation.bindings = {{0, widget, 3}};
    return animation;
}

// Returns the index of the widget just added. Callers keep it where a child or an animation needs
// it, so inserting widgets earlier does not break them, apart from the root, which is written as
// 0.
int Add(MenuFileDef& def, MenuWidgetDef widget) {
    def.widgets.push_back(std::move(widget));
    return static_cast<int>(def.widgets.size()) - 1;
}

// Indexed by world, 0 to 4.
const char* const kHiddenCharacters[5] = {"hiddenSorrel", "hiddenBrine", "hiddenNature", "hiddenSadds", "hiddenOrb"};

// The colour of a character's map icon: a ring of it around a white dot.
bool WriteMapIcon(const std::string& path, uint32_t color, std::string* error) {
    const int size = 40;
    Image image(size, size, ImageFormat::Rgba8, true);
    image.Fill(PackColor(0, 0, 0, 0));
    // 19.5 lies between the two middle pixels, so the ring is symmetric in an image of even size.
    const float centre = (size - 1) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float dx = x - centre;
            float dy = y - centre;
            float r2 = dx * dx + dy * dy;
            // Squared distances avoid a square root. Pixel (0, 19) gives 380.25 + 0.25 = 380.5,
            // just over 380.25, so it keeps the transparent fill; the ring runs from pixel 1 to 38
            // across the middle.
            if (r2 > 19.5f * 19.5f) continue;
            // The dot has radius 8: on row 19, x = 12 gives 56.5, under 64, and is white, while x
            // = 11 gives 72.5 and takes the colour.
            image.SetPixel(x, y, r2 < 8.0f * 8.0f ? PackColor(255, 255, 255, 255) : color);
        }
    }
    TextureFileDef def;
    def.width = size;
    def.height = size;
    def.levels.push_back(RawLevel(image));
    return WriteTextureFile(path, def, error);
}

}  // namespace

uint32_t DemoLevelMapColor(int world, int row) {
    static const uint32_t kBase[5][3] = {{40, 120, 220}, {20, 90, 130}, {40, 130, 50}, {130, 90, 60}, {110, 40, 140}};
    // A world outside 0 to 4 gets world 0's colour and does not read past the table.
    const uint32_t* base = kBase[world < 0 || world > 4 ? 0 : world];
    // Grows from 0 at the top row to 100 at the bottom one, rounded down: row 180 gives 18000 /
    // 359 = 50. The row is clamped while still signed, since a negative one would become huge as
    // unsigned.
    uint32_t lift = static_cast<uint32_t>(row < 0                    ? 0
                                          : row > kPictureHeight - 1 ? kPictureHeight - 1
                                                                     : row) *
                    100 / (kPictureHeight - 1);
    // Each channel stops at 255: a sum past it would wrap into the next byte.
    auto channel = [](uint32_t value) { return value < 255 ? value : 255u; };
    // Blue rises half as fast. At the last row world 0 gives 140, 220 and 220 + 50 = 270, cut to
    // 255; no other base colour reaches the limit.
    return Rgba(channel(base[0] + lift), channel(base[1] + lift), channel(base[2] + lift / 2), 255);
}

MenuFileDef DemoNodeIconsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "node", -1, 0, 0, 64, 64));
    Add(def, Square("levelAvailable", 0, 0, 0, 48, Rgba(60, 200, 80, 255)));
    Add(def, Square("levelBeaten", 0, 0, 0, 48, Rgba(60, 110, 230, 255)));
    Add(def, Square("levelPerfect", 0, 0, 0, 48, Rgba(250, 200, 40, 255)));
    Add(def, Square("levelBoss", 0, 0, 0, 48, Rgba(220, 40, 40, 255)));
    const char* badges[6] = {"perfectEasy",     "perfectNormal",     "perfectHard",
                             "perfectPlusEasy", "perfectPlusNormal", "perfectPlusHard"};
    int badgeWidgets[6];
    // Six badges of side 10, 12 apart, at x -30, -18, -6, 6, 18 and 30, so the row is centred on
    // the node. The first three are white and the plus ones pink.
    for (int i = 0; i < 6; ++i)
        badgeWidgets[i] = Add(def, Square(badges[i], 0, -30.0f + 12.0f * i, -34, 10,
                                          i < 3 ? Rgba(255, 255, 255, 255) : Rgba(255, 120, 220, 255)));
    int lock = Add(def, Square("iconLock", 0, 0, 0, 40, Rgba(120, 120, 120, 255)));
    Add(def, Label("goldRequired", lock, 0, 0, 60, "", 16));
    int vault = Add(def, Widget(kWidgetGroup, "keyVault", 0, 24, 24, 20, 20));
    Add(def, Square("vaultClosed", vault, 0, 0, 16, Rgba(90, 60, 30, 255)));
    // Lies exactly over the closed vault; the keyUnlock animation fades this one in and leaves the
    // closed one as it is.
    int open = Add(def, Square("vaultOpen", vault, 0, 0, 16, Rgba(255, 230, 120, 255)));
    Add(def, Custom("ProceduralImage", "playerIconLayer", 0, 0, 0, 0, 0));
    def.animations.push_back(Still("idle"));
    // Each badge's animation bears the name of its widget, so one string finds both.
    for (int i = 0; i < 6; ++i) def.animations.push_back(Fade(badges[i], badgeWidgets[i], 0.0f, 1.0f, 12));
    def.animations.push_back(Fade("padlockOpen", lock, 1.0f, 0.0f, 12));
    def.animations.push_back(Fade("keyUnlock", open, 0.0f, 1.0f, 12));
    return def;
}

MenuFileDef DemoLevelMapMenu(int world) {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef map = Custom("levelMap", "map", 0, 0, 0, 1280, 1440);
    map.anchor = kTopLeft;
    map.pivot = kTopLeft;
    int mapIndex = Add(def, map);
    // A child of the map, so its contents are placed relative to the map and follow when it
    // scrolls.
    Add(def, Custom("levelIconLayer", "levelIconLayer", mapIndex, 0, 0, 0, 0));
    // The widget's name differs from world to world; an index out of range falls back to world 0,
    // as in DemoLevelMapColor.
    Add(def, Label(kHiddenCharacters[world < 0 || world > 4 ? 0 : world], 0, 520, -320, 200, "?", 20));
    Add(def, Square("bossIcon", 0, 600, -320, 24, Rgba(220, 40, 40, 255)));
    Add(def, Label("difficulty", 0, -520, -320, 220, "", 20));
    def.animations.push_back(Still("idle"));
    return def;
}

MenuFileDef DemoLevelMapHudMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    Add(def, Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    int panel = Add(def, Square("panel", 0, 0, 320, 0, Rgba(16, 16, 32, 200)));
    // Square can only make equal sides, so the panel is added with side 0 and sized here. Centred
    // at y 320 and 80 high, it spans 280 to 360, down to the screen's bottom edge.
    def.widgets[panel].width = 1280;
    def.widgets[panel].height = 80;
    Add(def, Label("levelName", panel, -360, -14, 480, "", 24));
    int gold = Add(def, Widget(kWidgetGroup, "levelGold", panel, -360, 16, 200, 24));
    Add(def, Label("goldCount", gold, 0, 0, 200, "", 18));
    Add(def, Square("bossIcon", panel, -360, 16, 20, Rgba(220, 40, 40, 255)));
    Add(def, Label("totalGoldCount", panel, 0, 0, 160, "", 20));
    int retro = Add(def, Widget(kWidgetGroup, "retroPrompt", panel, 200, 0, 120, 40));
    Add(def, Square("iconRetro", retro, 0, 0, 24, Rgba(200, 80, 255, 255)));
    int beaten = Add(def, Square("retroBeaten", retro, 20, -12, 10, Rgba(255, 255, 255, 255)));
    // The lit and unlit coin share one place, as do the two keys below, so one of each pair should
    // be visible at a time.
    Add(def, Square("iconCoin", panel, 360, 0, 20, Rgba(255, 210, 60, 255)));
    Add(def, Square("iconCoinOff", panel, 360, 0, 20, Rgba(90, 80, 50, 255)));
    Add(def, Square("iconKey", panel, 400, 0, 20, Rgba(240, 240, 120, 255)));
    Add(def, Square("iconKeyOff", panel, 400, 0, 20, Rgba(80, 80, 60, 255)));
    Add(def, Label("difficulty", panel, 520, -14, 200, "", 18));
    int easy = Add(def, Square("difficultyEasy", panel, 480, 16, 12, Rgba(60, 200, 80, 255)));
    Add(def, Square("difficultyNormal", panel, 520, 16, 12, Rgba(230, 200, 60, 255)));
    Add(def, Square("difficultyHard", panel, 560, 16, 12, Rgba(220, 60, 40, 255)));
    // Hangs from the root and not from the panel, with positions counted from the top left, so the
    // panel's fades do not target it.
    MenuWidgetDef icons = Custom("playerIconLayer", "playerIconLayer", 0, 0, 0, 0, 0);
    icons.anchor = kTopLeft;
    icons.pivot = kTopLeft;
    Add(def, icons);
    Add(def, Label("buttonsDefault", panel, -560, 0, 120, "Return", 16));
    Add(def, Label("buttonsController", panel, -560, 0, 120, "A", 16));
    def.animations.push_back(Fade("intro", panel, 0.0f, 1.0f, 12));
    def.animations.push_back(Still("idle"));
    // The four outros have the same fade under different names, so each way of leaving has an
    // animation to play.
    def.animations.push_back(Fade("outro", panel, 1.0f, 0.0f, 12));
    def.animations.push_back(Fade("outroBack", panel, 1.0f, 0.0f, 12));
    def.animations.push_back(Fade("outroForward", panel, 1.0f, 0.0f, 12));
    def.animations.push_back(Fade("outroBoss", panel, 1.0f, 0.0f, 12));
    def.animations.push_back(Fade("retroBeaten", beaten, 0.0f, 1.0f, 12));
    def.animations.push_back(Fade("changeDifficulty", easy, 0.5f, 1.0f, 12));
    return def;
}

bool WriteDemoLevelMap(const std::string& outDir, std::string* error) {
    std::error_code made;
    for (const char* folder : {"/Menus", "/Textures", "/Graphics/icons"})
        std::filesystem::create_directories(outDir + folder, made);
    if (!WriteMenuFile(outDir + "/Menus/NodeIcons.qzmenu", DemoNodeIconsMenu(), error) ||
        !WriteMenuFile(outDir + "/Menus/levelMapHUD.qzmenu", DemoLevelMapHudMenu(), error))
        return false;
    // Worlds count from 0 here but from 1 in the file names: world 0 gives levelMap1 and
    // Level1Backg.
    for (int world = 0; world < 5; ++world) {
        char name[64];
        std::snprintf(name, sizeof name, "/Menus/levelMap%d.qzmenu", world + 1);
        if (!WriteMenuFile(outDir + name, DemoLevelMapMenu(world), error)) return false;
        Image image(kPictureWidth, kPictureHeight, ImageFormat::Rgba8, true);
        // The colour depends on the row alone, so each row is uniform.
        for (int y = 0; y < kPictureHeight; ++y)
            for (int x = 0; x < kPictureWidth; ++x) image.SetPixel(x, y, DemoLevelMapColor(world, y));
        TextureFileDef picture;
        picture.width = kPictureWidth;
        picture.height = kPictureHeight;
        picture.levels.push_back(RawLevel(image));
        std::snprintf(name, sizeof name, "/Textures/Level%dBackg.qztex", world + 1);
        if (!WriteTextureFile(outDir + name, picture, error)) return false;
    }
    const uint32_t colors[2] = {Rgba(255, 120, 0, 255), Rgba(60, 40, 160, 255)};
    // Runs on over all costumes of all characters and is not reset per character, so successive
    // icons alternate between orange and purple.
    int index = 0;
    for (const CharlistCharacterDef& character : DemoCharacterList().characters)
        for (const CharlistCostumeDef& costume : character.costumes)
            if (!WriteMapIcon(outDir + "/" + costume.mapIconName, colors[index++ % 2], error)) return false;
    return true;
}
