#pragma once
// A menu widget of text lines placed by code, clipped to the widget's
// rectangle and shifted up by a scroll offset; the range follows the lines
// added (it never shrinks). Registered as the custom class "ScrollBox".
// The screen that owns it decides how fast it scrolls. Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/menu/CustomWidget.h"

class FontResource;
struct Matrix4;

constexpr int kScrollBoxLineSize = 64;
// Lines added without a size of their own.
constexpr float kScrollBoxDefaultPixels = 24.0f;

struct ScrollBoxLine {
    char text[kScrollBoxLineSize];
    float x;  // in the box, before scrolling
    float y;
    uint32_t align;          // TextRenderer alignment: bits 0-1 left, centre, right of x
    uint32_t color;          // red in the low byte; the alpha byte is the widget's when drawn
    FontResource* lineFont;  // borrowed
    float size;              // pixels
};

class ScrollBox : public CustomWidget {
public:
    // Empty, range [0, 0], the default font (a reference, or none).
    ScrollBox(Menu* menu_, Widget* parent_, const char* className_);
    // Releases the font.
    ~ScrollBox() override;

    // A reference on font (null allowed), the old one released.
    void SetFont(FontResource* value);
    FontResource* GetFont() const { return font; }
    // A line in the box's font at 24 pixels, or in lineFont (borrowed: the
    // caller keeps it alive as long as the box) at size. The range grows to
    // take it: down to y, up to y plus its size's line height less the box
    // height. Fatal through the bounded copy for a text of 64 characters or more.
    void AddLine(const char* text, float x, float y, uint32_t align, uint32_t color);
    void AddLine(const char* text, float x, float y, uint32_t align, uint32_t color, FontResource* lineFont,
                 float pixels);
    int GetLineCount() const { return lines.Num(); }
    const ScrollBoxLine& GetLine(int index) const { return lines[index]; }

    float GetMinScroll() const { return minScroll; }
    float GetMaxScroll() const { return maxScroll; }
    float GetScroll() const { return scroll; }
    // Clamped to the range: raised to its minimum, then lowered to its maximum.
    void SetScroll(float value);
    void ScrollBy(float delta);
    // The scroll nearly equal to the ends of the range.
    bool IsAtTop() const;
    bool IsAtBottom() const;

    // Nothing: not even the children are updated.
    void Update(float dt) override;
    // Every line at (x, y - scroll) with the widget's alpha, clipped to the
    // rectangle; lines in the default font at 24 pixels share one batch,
    // drawn after the others.
    void Draw(const Matrix4& world, const float rect[4]) override;

    FontResource* font = nullptr;  // a reference, or null
    DynArray<ScrollBoxLine> lines;
    float minScroll = 0.0f;
    float maxScroll = 0.0f;
    float scroll = 0.0f;
};
