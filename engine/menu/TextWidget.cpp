/*
 * Draws a string through a draw list that is kept between drawings. Setters that affect the glyphs
 * end in InvalidateCache, which empties the list and clears the valid flag; the next Draw then
 * builds it again from the current font, size, scale, layout and colours. Draw also compares the
 * rectangle and effective alpha with those of the last build, since both are baked into the list,
 * while the world matrix is applied at submission. Code that writes the public fields directly
 * must call InvalidateCache itself, as ApplyTypeData does.
 */
#include "engine/menu/TextWidget.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/math/FloatCompare.h"
#include "engine/menu/MenuResource.h"
#include "engine/render/Quad.h"
#include "engine/render/RenderSettings.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

TextWidget::TextWidget(Menu* menu_, Widget* parent_) : Widget(menu_, parent_) {
    background.a = 0.0f;
    background.r = background.g = background.b = 0.0f;
    // Only r, g and b are cleared; the text colours keep the alpha that WidgetColor starts with.
    for (WidgetColor& c : colors) c.r = c.g = c.b = 0.0f;
    SetFont(FontResource::GetDefault());
}

TextWidget::~TextWidget() {
    // The list's contents are freed before the list itself; the pointer is still null for a text
    // that was never built.
    TextRenderer::FreeDrawList(m_cached);
    delete m_cached;
    delete[] text;
    if (font != nullptr) font->Release();
}

TextWidget* TextWidget::Create(Widget* parent_, const char* text_) {
    TextWidget* widget = new TextWidget(parent_->menu, parent_);
    widget->SetText(text_);
    return widget;
}

void TextWidget::ApplyTypeData(MenuResource* resource, const uint8_t* typeData) {
    int32_t index = ReadLEI32(typeData + kTextFont);
    SetFont(index >= 0 ? resource->fonts[index] : FontResource::GetDefault());
    pixels = ReadLEFloat(typeData + kTextSize);
    background = UnpackWidgetColor(ReadLE32(typeData + kTextBackground));
    for (int i = 0; i < 4; ++i) colors[i] = UnpackWidgetColor(ReadLE32(typeData + kTextColors + 4 * i));
    // SetText duplicates its argument, so a copy on the stack is enough.
    char copy[kTextFieldSize];
    CopyNameField(copy, typeData, kTextFieldSize);
    SetText(copy);
    scale[0] = ReadLEFloat(typeData + kTextScaleX);
    scale[1] = ReadLEFloat(typeData + kTextScaleY);
    layout[0] = ReadLEFloat(typeData + kTextLayout0);
    layout[1] = ReadLEFloat(typeData + kTextLayout1);
    layoutMode = typeData[kTextLayoutMode];
    alignment = typeData[kTextAlignment];
    // The fields above are written past their setters, so one invalidation at the end covers them
    // all. Only the first two layout values come from the data; the other two stay as they were.
    InvalidateCache();
}

void TextWidget::InvalidateCache() {
    // The list's storage stays: an animated text is built again into it.
    TextRenderer::EmptyDrawList(m_cached);
    m_cacheValid = false;
}

void TextWidget::SetText(const char* value) {
    delete[] text;
    text = value != nullptr ? StrDuplicate(value) : nullptr;
    InvalidateCache();
}

void TextWidget::SetColor(const WidgetColor& color) {
    for (WidgetColor& c : colors) c = color;
    InvalidateCache();
}

void TextWidget::SetColors(const WidgetColor values[4]) {
    for (int i = 0; i < 4; ++i) colors[i] = values[i];
    InvalidateCache();
}

void TextWidget::SetFont(FontResource* value) {
    // Setting the same font again keeps both the reference count and the built list as they are.
    if (value == font) return;
    if (value != nullptr) value->AddRef();
    if (font != nullptr) font->Release();
    font = value;
    InvalidateCache();
}

void TextWidget::SetSize(float value) {
    // Compared with the stored size, so setting an unchanged size every frame does not cause a
    // rebuild.
    if (NearlyEqual(value, pixels)) return;
    pixels = value;
    InvalidateCache();
}

void TextWidget::SetScale(float x, float y) {
    if (NearlyEqual(x, scale[0]) && NearlyEqual(y, scale[1])) return;
    scale[0] = x;
    scale[1] = y;
    InvalidateCache();
}

void TextWidget::SetLayout(uint32_t mode, const float values[4]) {
    layoutMode = mode;
    for (int i = 0; i < 4; ++i) layout[i] = values[i];
    InvalidateCache();
}

void TextWidget::SetAlignment(uint32_t bits) {
    alignment = bits;
    InvalidateCache();
}

float TextWidget::GetLineHeight() const {
    // Set up with the same font, size, scale and layout as in Draw, so the height agrees with what
    // is drawn.
    TextRenderer renderer(font, pixels);
    renderer.SetScale(scale[0], scale[1]);
    renderer.SetLayout(layoutMode, layout);
    return renderer.GetLineHeight();
}

void TextWidget::FitToText() {
    float values[4] = {0, 0, 0, 0};
    if (text != nullptr && text[0] != '\0') {
        TextRenderer renderer(font, pixels);
        renderer.SetScale(scale[0], scale[1]);
        renderer.SetLayout(layoutMode, layout);
        Vector4 measure = renderer.Measure(text);
        values[0] = measure.x;
        values[1] = measure.y;
    }
    // All four size values are replaced: a text measuring 120 by 18 leaves 120, 18, 0, 0.
    SetParams(values);
}

void TextWidget::Draw(const Matrix4& world, const float rect[4]) {
    float a = GetEffectiveAlpha();
    if (a < kWidgetLeastAlpha) return;
    // The background fades on its own product: its alpha 0.5 under an effective alpha of 0.006
    // gives 0.003, below the least step, and is skipped although the text is still drawn.
    if (background.a * a > kWidgetLeastAlpha && DefaultFlatMaterial != nullptr)
        DrawQuad(world, rect, DefaultFlatMaterial, PackWidgetColor(background, a));
    if (text == nullptr || text[0] == '\0' || font == nullptr) return;
    // Alpha must match exactly, while the rectangle may differ by float rounding.
    bool reuse = m_cacheValid && m_cachedAlpha == a;
    for (int i = 0; i < 4 && reuse; ++i) reuse = NearlyEqual(m_cachedRect[i], rect[i]);
    if (!reuse) {
        if (m_cached == nullptr) m_cached = new TextDrawList;
        TextRenderer renderer(font, pixels);
        renderer.SetScale(scale[0], scale[1]);
        renderer.SetLayout(layoutMode, layout);
        // The renderer takes the corners in another order than the widget stores them: its corners
        // 0 to 3 are colours 2, 0, 3 and 1. The alpha is packed in here, which is why a fade needs
        // a rebuild.
        const uint32_t corners[4] = {PackWidgetColor(colors[2], a), PackWidgetColor(colors[0], a),
                                     PackWidgetColor(colors[3], a), PackWidgetColor(colors[1], a)};
        renderer.SetColors(corners);
        renderer.DrawInRect(rect, alignment, text);
        // No glyph yet (a font still loading): built again at the next drawing.
        m_cacheValid = renderer.RebuildDrawList(m_cached);
        for (int i = 0; i < 4; ++i) m_cachedRect[i] = rect[i];
        m_cachedAlpha = a;
        if (!m_cacheValid) return;
    }
    // The list already holds the built text, so submitting it needs neither font nor size.
    TextRenderer submitter(nullptr, 0.0f);
    submitter.SubmitDrawList(m_cached, world);
}

TextWidget* AsTextWidget(Widget* widget) {
    return widget != nullptr && widget->GetType() == kWidgetText ? static_cast<TextWidget*>(widget) : nullptr;
}
