/*
 * Builds the "Go online?" screen with its two choices and a connecting notice, and writes it as
 * one menu file. Parents and animation targets are indices into the widget list, so the root is
 * pushed first, as 0, and the two animated labels have their index read just before they are
 * pushed.
 */
#include "tools/mkdata/DemoLoginMenu.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

namespace {

MenuWidgetDef Box(const char* name, int parent, float x, float y, float width, float height, uint32_t color) {
    MenuWidgetDef box = Widget(kWidgetImage, name, parent, x, y, width, height);
    for (uint32_t& corner : box.cornerColors) corner = color;
    return box;
}

}  // namespace

MenuFileDef LoginMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    def.widgets.push_back(Box("backdrop", 0, 0, 0, 1280, 720, Rgba(16, 56, 40, 255)));
    // Here 2, after the root and the backdrop; the push must follow directly or the idle pulse
    // moves to another widget.
    const int question = static_cast<int>(def.widgets.size());
    def.widgets.push_back(Label("question", 0, 0, -120, 800, "Go online?", 48));
    // Each highlight box has the same centre and width as its answer label, 160 to either side of
    // the middle, so box and label must be moved together.
    def.widgets.push_back(Box("selectYes", 0, -160, 40, 200, 64, Rgba(255, 176, 0, 255)));
    def.widgets.push_back(Box("selectNo", 0, 160, 40, 200, 64, Rgba(255, 176, 0, 255)));
    def.widgets.push_back(Label("yes", 0, -160, 40, 200, "Yes", 32));
    def.widgets.push_back(Label("no", 0, 160, 40, 200, "No", 32));
    const int connecting = static_cast<int>(def.widgets.size());
    MenuWidgetDef connectingLabel = Label("connectingText", 0, 0, 200, 400, "Connecting...", 24);
    // Keeps the notice invisible until the "connecting" animation raises its alpha; that one
    // swings between 0.2 and 1 and ends where it began, so it can repeat smoothly.
    connectingLabel.alpha = 0.0f;
    def.widgets.push_back(connectingLabel);
    def.animations = {
        AlphaAnimation("intro", 0, {{0, 0.0f}, {20, 1.0f}}),
        AlphaAnimation("idle", question, {{0, 1.0f}, {30, 0.6f}, {60, 1.0f}}),
        AlphaAnimation("connecting", connecting, {{0, 0.2f}, {20, 1.0f}, {40, 0.2f}}),
        AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}}),
    };
    return def;
}

bool WriteDemoLoginMenu(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteMenuFile(dir + "/login.qzmenu", LoginMenu(), error);
}
