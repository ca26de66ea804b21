/*
 * Builds five independent menu definitions and writes each to its own file. In every one the root
 * group is position 0 and the other widgets are its direct children, placed by offsets from the
 * middle of the screen. Animations and focus links name widgets by literal positions in push
 * order, so adding a widget anywhere but at the end means renumbering them. Most menus use the
 * shared builders, while DemoMenu spells out its material and intro by hand.
 */
#include "tools/mkdata/DemoMenus.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/menu/MenuFormat.h"
#include "tools/mkdata/DemoMenuParts.h"

MenuFileDef DemoLoadingMenu() {
    MenuFileDef def;
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    // A text widget serves as the backdrop because its background colour fills the screen without
    // a material, and this menu has none.
    MenuWidgetDef backdrop = Widget(kWidgetText, "backdrop", 0, 0, 0, 1280, 720);
    backdrop.backgroundColor = Rgba(40, 16, 72, 255);
    def.widgets.push_back(backdrop);
    MenuWidgetDef title = Widget(kWidgetText, "title", 0, 0, -40, 800, 80);
    title.text = "Loading";
    title.textPixels = 48;
    for (uint32_t& color : title.textColors) color = Rgba(255, 255, 255, 255);
    title.alignment = 5;
    // Invisible until "intro" raises it, so the title does not show for a moment before the fade.
    title.alpha = 0.0f;
    def.widgets.push_back(title);
    // No text is set here, only its look; the widget stays blank until something supplies a tip.
    MenuWidgetDef tip = Widget(kWidgetText, "tip", 0, 0, 240, 1100, 60);
    tip.textPixels = 24;
    for (uint32_t& color : tip.textColors) color = Rgba(255, 220, 120, 255);
    tip.alignment = 5;
    tip.alpha = 0.0f;
    def.widgets.push_back(tip);

    // Position 2 is the title and 3 the tip. Each intro ends at alpha 1, where its idle and outro
    // begin, so they can follow one another without a jump. "tipIdle" has two equal keys simply to
    // last 240 frames, 4 seconds at 60 a second.
    def.animations = {
        AlphaAnimation("intro", 2, {{0, 0.0f}, {12, 1.0f}}),
        AlphaAnimation("idle", 2, {{0, 1.0f}, {30, 0.4f}, {60, 1.0f}}),
        AlphaAnimation("outro", 2, {{0, 1.0f}, {12, 0.0f}}),
        AlphaAnimation("tipIntro", 3, {{0, 0.0f}, {15, 1.0f}}),
        AlphaAnimation("tipIdle", 3, {{0, 1.0f}, {240, 1.0f}}),
        AlphaAnimation("tipOutro", 3, {{0, 1.0f}, {15, 0.0f}}),
    };
    return def;
}

MenuFileDef ErrorMenu() {
    MenuFileDef def;
    // The first material pushed is index 0, the one the images draw with.
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef panel = Widget(kWidgetImage, "panel", 0, 0, 0, 760, 320);
    for (uint32_t& color : panel.cornerColors) color = Rgba(24, 32, 96, 255);
    def.widgets.push_back(panel);
    // 720 wide in a 760 wide panel, which leaves 20 pixels on either side.
    def.widgets.push_back(Label("errorTextField", 0, 0, -40, 720, "", 28));
    // The four prompts on the left share one spot, as do the two on the right, so they are
    // alternatives: just one of each group can be legible at a time.
    def.widgets.push_back(Label("buttonsDefault1", 0, -120, 110, 200, "Return", 24));
    def.widgets.push_back(Label("buttonsDefault2", 0, -120, 110, 200, "Return / Esc", 24));
    def.widgets.push_back(Label("buttonsController1", 0, -120, 110, 200, "A", 24));
    def.widgets.push_back(Label("buttonsController2", 0, -120, 110, 200, "A / B", 24));
    def.widgets.push_back(Label("inputGeneral", 0, 120, 110, 200, "OK", 24));
    def.widgets.push_back(Label("inputChoices", 0, 120, 110, 200, "Yes / No", 24));
    // Only the name is filled in, so that "idle" exists without curves or clips.
    MenuAnimationDef idle;
    idle.name = "idle";
    // Both fades act on the root, position 0, and so take the whole menu with them.
    def.animations = {AlphaAnimation("intro", 0, {{0, 0.0f}, {12, 1.0f}}), idle,
                      AlphaAnimation("outro", 0, {{0, 1.0f}, {12, 0.0f}})};
    return def;
}

MenuFileDef AutoSaveLoadMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    // The offset puts the centre at (1220, 660) on the screen, leaving 36 pixels between the
    // square and both the right and the bottom edge.
    MenuWidgetDef icon = Widget(kWidgetImage, "icon", 0, 580, 300, 48, 48);
    for (uint32_t& color : icon.cornerColors) color = Rgba(255, 160, 0, 255);
    def.widgets.push_back(icon);
    // Begins and ends at 0.25, so repeated pulses join and the icon never vanishes entirely while
    // it plays.
    def.animations = {AlphaAnimation("save", 1, {{0, 0.25f}, {20, 1.0f}, {40, 0.25f}})};
    return def;
}

MenuFileDef DemoMenu() {
    MenuFileDef def;
    // Holds the same values as PlainMaterial(); a change there does not reach this menu.
    MaterialRecordDef plain;
    plain.shaderName = "texture.qzshader";
    plain.blendMode = 1;
    plain.cullMode = 0;
    plain.depthTest = 0;
    plain.flags = 0;
    plain.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    def.materials.push_back(plain);

    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef backdrop = Widget(kWidgetImage, "backdrop", 0, 0, 0, 1280, 720);
    for (uint32_t& color : backdrop.cornerColors) color = Rgba(0, 80, 96, 255);
    def.widgets.push_back(backdrop);
    MenuWidgetDef title = Widget(kWidgetText, "title", 0, 0, -200, 800, 80);
    title.text = "Zintaro";
    title.textPixels = 48;
    for (uint32_t& color : title.textColors) color = Rgba(255, 255, 255, 255);
    title.alignment = 5;
    def.widgets.push_back(title);
    MenuWidgetDef play = Widget(kWidgetButton, "play", 0, 0, 40, 320, 60);
    for (MenuButtonStateDef& state : play.states) state.text = "Play";
    play.states[2].textColor = Rgba(255, 220, 0, 255);
    play.eventCode = 10;
    // Positions 3 and 4 are the button and the slider. With only two stops, both directions lead
    // to the other one, so the focus goes round.
    play.navigation = {{3, 2, 4}, {1, 2, 4}};
    def.widgets.push_back(play);
    MenuWidgetDef volume = Widget(kWidgetSlider, "volume", 0, 0, 140, 320, 24);
    // All three parts of the slider use material 0, pushed above, and differ only by colour.
    volume.sliderMaterials[0] = volume.sliderMaterials[1] = volume.sliderMaterials[2] = 0;
    volume.sliderColors[0] = Rgba(255, 220, 0, 255);
    volume.sliderColors[1] = Rgba(40, 40, 40, 255);
    volume.sliderColors[2] = Rgba(255, 255, 255, 255);
    volume.navigation = {{3, 2, 3}, {1, 2, 3}};
    def.widgets.push_back(volume);

    // The same structure AlphaAnimation() builds, except that the clip is called "titleAlpha"
    // where the helper would say "introAlpha".
    MenuAnimationDef intro;
    intro.name = "intro";
    intro.hasData = true;
    AnimCurveDef fade;
    fade.endFrame = 12;
    fade.keys = {{0, 0.0f}, {12, 1.0f}};
    intro.data.curves = {fade};
    AnimClipDef alpha;
    alpha.name = "titleAlpha";
    alpha.type = 1;
    alpha.curve = 0;
    alpha.length = 12;
    alpha.framesPerSecond = 60;
    intro.data.clips = {alpha};
    // The 2 is the title's position in the widget list.
    intro.bindings = {{0, 2, 3}};
    MenuAnimationDef idle;
    idle.name = "idle";
    def.animations = {intro, idle};
    return def;
}

MenuFileDef RetroTransitionMenu() {
    MenuFileDef def;
    def.materials.push_back(PlainMaterial());
    def.widgets.push_back(Widget(kWidgetGroup, "root", -1, 0, 0, 1280, 720));
    MenuWidgetDef flash = Widget(kWidgetImage, "flash", 0, 0, 0, 1280, 720);
    for (uint32_t& color : flash.cornerColors) color = Rgba(255, 255, 255, 255);
    // The image covers the whole screen, so it has to start transparent or it would hide
    // everything before "intro" plays.
    flash.alpha = 0.0f;
    def.widgets.push_back(flash);
    // Fully white at frame 30 and clear again at 60, one second in all. Its length is also the
    // length of the warp.
    def.animations = {AlphaAnimation("intro", 1, {{0, 0.0f}, {30, 1.0f}, {60, 0.0f}})};
    return def;
}

bool WriteDemoMenus(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Menus";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // The chain stops at the first failure, so *error describes that file; those written before it
    // remain.
    return WriteMenuFile(dir + "/Demo.qzmenu", DemoMenu(), error) &&
           WriteMenuFile(dir + "/Loading.qzmenu", DemoLoadingMenu(), error) &&
           WriteMenuFile(dir + "/Error.qzmenu", ErrorMenu(), error) &&
           WriteMenuFile(dir + "/AutoSaveLoad.qzmenu", AutoSaveLoadMenu(), error) &&
           WriteMenuFile(dir + "/RetroTransition.qzmenu", RetroTransitionMenu(), error);
}
