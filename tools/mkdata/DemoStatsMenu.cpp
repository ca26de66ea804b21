/*
 * Builds the statistics page as one menu definition and writes it to a file. Positions are thought
 * out in screen pixels from the top left, and the screen's centre is subtracted from them where a
 * widget is made, because the root's children are placed from the centre. The text box and the
 * portrait card are custom widgets that carry only a class name and a rectangle here.
 */
#include "tools/mkdata/DemoStatsMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

// Half of 1280 x 720. The box's corner at 190, 130 thus becomes -450, -230.
constexpr float kCentreX = 640.0f;
constexpr float kCentreY = 360.0f;
constexpr float kBoxLeft = 190.0f;
constexpr float kBoxTop = 130.0f;
constexpr float kBoxWidth = 900.0f;
constexpr float kBoxHeight = 480.0f;
constexpr uint16_t kPivotTopLeft = 0;

}  // namespace

MenuFileDef DemoStatsMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = Rgba(30, 16, 48, 255);
    def.widgets.push_back(backdrop);
    def.widgets.push_back(Label("statsTitle", 0, 0, 70 - kCentreY, 800, "Statistics", 44));

    // Lines are placed from the box's top left corner.
    MenuWidgetDef box =
        Widget(kWidgetCustom, "statisticsText", 0, kBoxLeft - kCentreX, kBoxTop - kCentreY, kBoxWidth, kBoxHeight);
    // Makes the position above mean the box's corner; its right edge is then at 190 + 900 = 1090.
    box.pivot = kPivotTopLeft;
    box.className = "ScrollBox";
    def.widgets.push_back(box);
    MenuWidgetDef card = Widget(kWidgetCustom, "characterSilhouette", 0, 1180 - kCentreX, 370 - kCentreY, 160, 240);
    card.className = "ProceduralImage";
    def.widgets.push_back(card);

    // The box spans y 130 to 610, so each arrow sits 20 pixels beyond an edge.
    def.widgets.push_back(Label("arrowUp", 0, 0, 110 - kCentreY, 60, "^", 28));
    def.widgets.push_back(Label("arrowDown", 0, 0, 630 - kCentreY, 60, "v", 28));
    def.widgets.push_back(Label("buttonsDefault", 0, 0, 690 - kCentreY, 900, "Up / Down: scroll   Escape: back", 20));
    def.widgets.push_back(Label("buttonsController", 0, 0, 690 - kCentreY, 900, "D-pad: scroll   B: back", 20));

    MenuAnimationDef idle;
    idle.name = "idle";
    // Target 0 is the root, the parent of every other widget.
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}),
        idle,
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoStatsMenu(const std::string& outDir, std::string* error) {
    const std::string dir = outDir + "/Menus";
    std::error_code made;
    // A directory that already exists is no error, so the tool can run again over old output.
    std::filesystem::create_directories(dir, made);
    if (made) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/Stats.qzmenu", DemoStatsMenu(), error);
}
