/*
 * Keeps a list of text lines at fixed places and draws them shifted by one scroll offset. AddLine
 * stores a line and widens the scroll range to reach it, SetScroll holds the offset inside that
 * range, and Draw subtracts it from the y of each line. Nothing here removes a line or narrows the
 * range.
 */
#include "game/ui/ScrollBox.h"

#include <algorithm>

#include "engine/core/Str.h"
#include "engine/math/FloatCompare.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "engine/menu/WidgetColor.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

namespace {

float LineHeightOf(const FontResource* font, float size) {
    if (font == nullptr) return 0.0f;
    const FontSize* record = font->FindNearestSize(size);
    return record != nullptr ? record->lineHeight : 0.0f;
}

}  // namespace

ScrollBox::ScrollBox(Menu* menu_, Widget* parent_, const char* className_) : CustomWidget(menu_, parent_, className_) {
    SetFont(FontResource::GetDefault());
}

ScrollBox::~ScrollBox() { SetFont(nullptr); }

void ScrollBox::SetFont(FontResource* value) {
    // The new reference is taken before the old one is dropped, so setting the font the box
    // already has cannot free it in between.
    if (value != nullptr) value->AddRef();
    if (font != nullptr) font->Release();
    font = value;
}

void ScrollBox::AddLine(const char* text, float x, float y, uint32_t align, uint32_t color) {
    AddLine(text, x, y, align, color, font, kScrollBoxDefaultPixels);
}

void ScrollBox::AddLine(const char* text, float x, float y, uint32_t align, uint32_t color, FontResource* lineFont,
                        float pixels) {
    ScrollBoxLine line;
    StrCopyOrDie(line.text, text, kScrollBoxLineSize);
    line.x = x;
    line.y = y;
    line.align = align;
    line.color = color;
    line.lineFont = lineFont;
    line.size = pixels;
    lines.Append(line);
    minScroll = std::min(minScroll, y);
    maxScroll = std::max(maxScroll, y + LineHeightOf(lineFont, pixels) - size[1]);
}

// The range starts as [0, 0] and AddLine only widens it, so 0 stays inside and the two limits
// cannot cross.
void ScrollBox::SetScroll(float value) { scroll = std::min(std::max(value, minScroll), maxScroll); }

void ScrollBox::ScrollBy(float delta) { SetScroll(scroll + delta); }

bool ScrollBox::IsAtTop() const { return NearlyEqual(scroll, minScroll); }

bool ScrollBox::IsAtBottom() const { return NearlyEqual(scroll, maxScroll); }

void ScrollBox::Update(float) {}

void ScrollBox::Draw(const Matrix4& world, const float rect[4]) {
    const float effective = GetEffectiveAlpha();
    if (effective < kWidgetLeastAlpha) return;
    // A file's alpha is stored unclamped and may be no number at all.
    const uint32_t alphaByte = ColorByte(effective);
    FontResource* defaultFont = FontResource::GetDefault();
    TextRenderer shared(defaultFont, kScrollBoxDefaultPixels);
    shared.SetMatrix(world);
    shared.SetClipRect(rect[0], rect[1], rect[2], rect[3]);
    for (int i = 0; i < lines.Num(); ++i) {
        const ScrollBoxLine& line = lines[i];
        // The line's own alpha byte is dropped: 0xFF3366CC with an alphaByte of 0x80 is drawn as
        // 0x803366CC.
        const uint32_t color = (line.color & 0x00FFFFFFu) | alphaByte << 24;
        const Vector4 at(line.x, line.y - scroll, 0.0f, 0.0f);
        if (line.lineFont == defaultFont && line.size == kScrollBoxDefaultPixels) {
            shared.SetColor(color);
            shared.Draw(at, line.align, line.text);
            continue;
        }
        TextRenderer own(line.lineFont, line.size);
        own.SetMatrix(world);
        own.SetClipRect(rect[0], rect[1], rect[2], rect[3]);
        own.SetColor(color);
        own.Draw(at, line.align, line.text);
    }
}
