#pragma once
// A menu widget showing text lines that code places, clipped to the
// widget's rectangle and shifted up by a scroll offset. Its scroll range
// grows with every line added and never shrinks. Registered as the custom
// class "ScrollBox"; the screen that fills it decides how fast it scrolls.
// Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/CustomWidget.h"

class FontResource;
class TextRenderer;
struct Vector4;

constexpr int kScrollBoxTextSize = 64;
constexpr float kScrollBoxDefaultPixels = 24.0f;

struct ScrollBoxLine {
    char text[kScrollBoxTextSize];
    float x;
    float y;  // in the box, before scrolling
    uint32_t align;
    uint32_t color;          // red in the low byte; the alpha byte is the widget's
    FontResource* lineFont;  // borrowed
    float size;
};

class ScrollBox : public CustomWidget {
public:
    // What Draw hands each line to; TextRenderer::Draw unless a test records it.
    using LineDrawer = void (*)(TextRenderer& renderer, const Vector4& position, uint32_t align, const char* text);

    // On the default font, with a reference of its own.
    ScrollBox(Menu* menu_, Widget* parent_, const char* className_);
    ~ScrollBox() override;

    // The font of lines added without one; reference counted.
    void SetFont(FontResource* newFont);
    // Fatal through the bounded copy for a text of 64 characters or more.
    void AddLine(const char* text, float x, float y, uint32_t align, uint32_t color);
    void AddLine(const char* text, float x, float y, uint32_t align, uint32_t color, FontResource* lineFont,
                 float pixels);

    float GetMinScroll() const { return minScroll; }
    float GetMaxScroll() const { return maxScroll; }
    float GetScroll() const { return scroll; }
    // Clamped to the range.
    void SetScroll(float value);
    void ScrollBy(float delta);
    // Within a few units in the last place of the ends.
    bool IsAtTop() const;
    bool IsAtBottom() const;

    // Nothing moves on its own, not even the children.
    void Update(float) override {}
    // Default-font lines at 24 pixels share one renderer and are drawn
    // last; every other line has a renderer of its own.
    void Draw(const Matrix4& world, const float rect[4]) override;

    // Null restores TextRenderer::Draw.
    static void SetLineDrawer(LineDrawer drawer);

    FontResource* font;  // holds a reference
    DynArray<ScrollBoxLine> lines;
    float minScroll = 0.0f;
    float maxScroll = 0.0f;
    float scroll = 0.0f;
};

// Equal within 2^-19, or of one sign and fewer than 5 units in the last place apart.
bool ScrollNearlyEqual(float a, float b);
