/*
 * Small builders that fill in the widget, animation and material records the demo menus share.
 * Each returns a plain value and keeps no state, so the caller decides the order and with it the
 * positions that parents and animations refer to.
 */
#include "tools/mkdata/DemoMenuParts.h"

#include <utility>

#include "engine/menu/MenuFormat.h"

// Nothing is masked, so each part must be 0 to 255 or it spills into its neighbour. Rgba(255, 200,
// 40, 255) gives 0xFF28C8FF.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | g << 8 | b << 16 | a << 24; }

MenuWidgetDef Widget(int type, const char* name, int parent, float x, float y, float width, float height) {
    MenuWidgetDef widget;
    widget.type = type;
    widget.name = name;
    widget.parent = parent;
    widget.transform[0] = x;
    // Positive y is further down: the loading menu's tip, at 240, is below its title at -40.
    widget.transform[1] = y;
    widget.width = width;
    widget.height = height;
    return widget;
}

MenuAnimationDef AlphaAnimation(const std::string& name, int widget, std::vector<AnimKeyDef> keys) {
    MenuAnimationDef animation;
    animation.name = name;
    animation.hasData = true;
    AnimCurveDef curve;
    // Read before the keys are moved away on the next line. There must be at least one key, and
    // the last must be the latest, since its frame becomes the length of both curve and clip.
    curve.endFrame = keys.back().frame;
    curve.keys = std::move(keys);
    animation.data.curves = {curve};
    AnimClipDef alpha;
    alpha.name = name + "Alpha";
    alpha.type = 1;
    alpha.curve = 0;
    alpha.length = curve.endFrame;
    // At this rate a 12 frame fade takes 0.2 seconds.
    alpha.framesPerSecond = 60;
    animation.data.clips = {alpha};
    animation.bindings = {{0, widget, 3}};
    return animation;
}

MaterialRecordDef PlainMaterial() {
    MaterialRecordDef plain;
    plain.shaderName = "texture.qzshader";
    plain.blendMode = 1;
    plain.cullMode = 0;
    plain.depthTest = 0;
    plain.flags = 0;
    plain.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    return plain;
}

MenuWidgetDef Label(const char* name, int parent, float x, float y, float width, const char* text, float pixels) {
    MenuWidgetDef label = Widget(kWidgetText, name, parent, x, y, width, pixels * 1.5f);
    label.text = text;
    label.textPixels = pixels;
    for (uint32_t& color : label.textColors) color = Rgba(255, 255, 255, 255);
    label.alignment = 5;
    return label;
}
