#pragma once
// A text label over an optional background (type 4). The glyphs are built
// once into a draw list and submitted with the world matrix at every
// drawing; the list is rebuilt when the rectangle, the effective alpha or
// anything that changes the text's look has changed, never for a move. It
// is rebuilt in place: a text animated in alpha or rectangle allocates
// nothing once it has been drawn. Main thread only.

#include <cstdint>

#include "engine/menu/Widget.h"
#include "engine/menu/WidgetColor.h"

class FontResource;
class MenuResource;
struct TextDrawList;

class TextWidget : public Widget {
public:
    // No text, no background, black text, the default font (a reference),
    // size 0, scale 1, layout 0, alignment 0.
    TextWidget(Menu* menu_, Widget* parent_);
    // Frees the text and the list, releases the font.
    ~TextWidget() override;
    // One in the parent's menu with a copy of text.
    static TextWidget* Create(Widget* parent_, const char* text_);

    int GetType() const override { return kWidgetText; }
    void Draw(const Matrix4& world, const float rect[4]) override;

    // The resource's font of the index (negative: the default), size,
    // colours, text, scale, layout and alignment of checked type data.
    void ApplyTypeData(MenuResource* resource, const uint8_t* typeData);
    // A copy (null clears); the list is rebuilt also for the same text.
    void SetText(const char* value);
    const char* GetText() const { return text; }
    void SetColor(const WidgetColor& color);
    void SetColors(const WidgetColor colors[4]);
    // Not part of the list: the list stays.
    void SetBackgroundColor(const WidgetColor& color) { background = color; }
    WidgetColor GetBackgroundColor() const { return background; }
    void SetFont(FontResource* value);
    // A change only when the value differs by more than float rounding.
    void SetSize(float pixels);
    void SetScale(float x, float y);
    void SetLayout(uint32_t mode, const float values[4]);
    void SetAlignment(uint32_t bits);
    float GetLineHeight() const;
    // Width and height become the text's measure (all four values 0 without text).
    void FitToText();
    // The list is built again at the next drawing (its storage is kept).
    void InvalidateCache();
    // True when a list is kept for the next drawing.
    bool HasCachedList() const { return m_cacheValid; }

    char* text = nullptr;  // owned
    WidgetColor background;
    WidgetColor colors[4];
    FontResource* font = nullptr;  // a reference, or null
    float pixels = 0.0f;
    float scale[2] = {1.0f, 1.0f};
    float layout[4] = {0, 0, 0, 0};
    uint32_t layoutMode = 0;
    uint32_t alignment = 0;

private:
    TextDrawList* m_cached = nullptr;  // owned; kept once made
    bool m_cacheValid = false;
    float m_cachedRect[4] = {0, 0, 0, 0};
    float m_cachedAlpha = 1.0f;
};

TextWidget* AsTextWidget(Widget* widget);
