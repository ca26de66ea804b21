/*
 * Builds two menu definitions widget by widget and writes them as files. A widget names its
 * parent, and an animation its target, by position in the widgets list, so the order of the
 * push_back calls sets the numbers: in the notice root is 0, backdrop 1, message 2, saveIcon 3 and
 * prompts 4.
 */
#include "tools/mkdata/DemoAutosaveNoticeMenu.h"

#include <filesystem>
#include <system_error>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

MenuFileDef AutosaveNotificationMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors)
        color = Rgba(kDemoNoticeBackdrop[0], kDemoNoticeBackdrop[1], kDemoNoticeBackdrop[2], 255);
    def.widgets.push_back(backdrop);
    MenuWidgetDef message = Label("message", 0, 0, -80, 1000, "This game saves your progress automatically", 32);
    // Starts invisible. "intro" ends at alpha 1, where "idle" begins and ends and "outro" starts,
    // so they follow one another without a jump.
    message.alpha = 0.0f;
    def.widgets.push_back(message);
    MenuWidgetDef icon = Widget(kWidgetSubMenu, "saveIcon", 0, 0, 40, 64, 64);
    // Must match the name under which the icon menu is written below.
    icon.path = "Menus/AutosaveNotificationIcon.qzmenu";
    def.widgets.push_back(icon);
    MenuWidgetDef prompts = Widget(kWidgetGroup, "prompts", 0, 0, 220, 800, 60);
    // The group's alpha hides both labels inside it, so one animation on widget 4 reveals them.
    prompts.alpha = 0.0f;
    def.widgets.push_back(prompts);
    def.widgets.push_back(Label("buttonsDefault", 4, 0, 0, 800, "Press Space", 28));
    def.widgets.push_back(Label("buttonsController", 4, 0, 0, 800, "Press A", 28));
    def.animations = {
        AlphaAnimation("intro", 2, {{0, 0.0f}, {30, 1.0f}}),
        AlphaAnimation("idle", 2, {{0, 1.0f}, {30, 0.7f}, {60, 1.0f}}),
        AlphaAnimation("buttonPrompt", 4, {{0, 0.0f}, {20, 1.0f}}),
        AlphaAnimation("outro", 2, {{0, 1.0f}, {30, 0.0f}}),
    };
    return def;
}

MenuFileDef AutosaveNotificationIconMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 64, 64));
    MenuWidgetDef icon = Widget(kWidgetImage, "icon", 0, 0, 0, 64, 64);
    for (uint32_t& color : icon.cornerColors) color = Rgba(255, 160, 0, 255);
    def.widgets.push_back(icon);
    // The first and last keys are equal, so repeated pulses join smoothly.
    def.animations = {AlphaAnimation("save", 1, {{0, 0.25f}, {20, 1.0f}, {40, 0.25f}})};
    return def;
}

bool WriteDemoAutosaveNoticeMenus(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // The first failure stops the chain. The icon goes first, so the notice is not written without
    // the menu it nests.
    return WriteMenuFile(dir + "/AutosaveNotificationIcon.qzmenu", AutosaveNotificationIconMenu(), error) &&
           WriteMenuFile(dir + "/AutosaveNotification.qzmenu", AutosaveNotificationMenu(), error);
}
