#include "game/ui/ScrollBox.h"

#include <cstdlib>
#include <cstring>

#include "engine/core/RefCounted.h"
#include "engine/core/Str.h"
#include "engine/math/Vector4.h"
#include "engine/text/FontResource.h"
#include "engine/text/TextRenderer.h"

namespace {

void DrawWithRenderer(TextRenderer& renderer, const Vector4& position, uint32_t align, const char* text) {
    renderer.Draw(position, align, text);
}

ScrollBox::LineDrawer g_lineDrawer = DrawWithRenderer;

float LineHeightOf(const FontResource* font, float pixels) {
    if (font == nullptr) return 0.0f;
    const FontSize* size = font->FindNearestSize(pixels);
    return size != nullptr ? size->lineHeight : 0.0f;
}

// A stored alpha is not clamped: one outside 0..1, or no number, must not
// reach an undefined conversion.
uint32_t AlphaByte(float alpha) {
    const float scaled = alpha * 255.0f;
    if (!(scaled > 0.0f)) return 0;
    return scaled >= 255.0f ? 255u : static_cast<uint32_t>(scaled);
}

int32_t BitsOf(float value) {
    int32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

bool ScrollNearlyEqual(float a, float b) {
    const float difference = a - b;
    if (difference < 1.9073486e-06f && difference > -1.9073486e-06f) return true;
    const int32_t bitsA = BitsOf(a);
    const int32_t bitsB = BitsOf(b);
    if ((bitsA < 0) != (bitsB < 0)) return false;
    // Same sign: the difference fits in 32 bits.
    return std::abs(bitsA - bitsB) < 5;
}

ScrollBox::ScrollBox(Menu* menu_, Widget* parent_, const char* className_)
    : CustomWidget(menu_, parent_, className_), font(FontResource::GetDefault()) {
    if (font != nullptr) font->AddRef();
}

ScrollBox::~ScrollBox() {
    if (font != nullptr) font->Release();
    font = nullptr;
}

void ScrollBox::SetFont(FontResource* newFont) { ReplaceReference(font, newFont); }

void ScrollBox::AddLine(const char* text, float x, float y, uint32_t align, uint32_t color) {
    AddLine(text, x, y, align, color, font, kScrollBoxDefaultPixels);
}

void ScrollBox::AddLine(const char* text, float x, float y, uint32_t align, uint32_t color, FontResource* lineFont,
                        float pixels) {
    ScrollBoxLine line;
    StrCopyOrDie(line.text, text, kScrollBoxTextSize);
    line.x = x;
    line.y = y;
    line.align = align;
    line.color = color;
    line.lineFont = lineFont;
    line.size = pixels;
    lines.Append(line);
    if (y < minScroll) minScroll = y;
    const float bottom = y + LineHeightOf(lineFont, pixels) - size[1];
    if (bottom > maxScroll) maxScroll = bottom;
}

void ScrollBox::SetScroll(float value) {
    if (value < minScroll) value = minScroll;
    if (value > maxScroll) value = maxScroll;
    scroll = value;
}

void ScrollBox::ScrollBy(float delta) { SetScroll(scroll + delta); }

bool ScrollBox::IsAtTop() const { return ScrollNearlyEqual(scroll, minScroll); }

bool ScrollBox::IsAtBottom() const { return ScrollNearlyEqual(scroll, maxScroll); }

void ScrollBox::Draw(const Matrix4& world, const float rect[4]) {
    FontResource* defaultFont = FontResource::GetDefault();
    const uint32_t alphaByte = AlphaByte(GetEffectiveAlpha());
    TextRenderer shared(defaultFont, kScrollBoxDefaultPixels);
    shared.SetMatrix(world);
    shared.SetClipRect(rect[0], rect[1], rect[2], rect[3]);
    for (const ScrollBoxLine& line : lines) {
        const uint32_t color = (line.color & 0x00FFFFFFu) | alphaByte << 24;
        const Vector4 position(line.x, line.y - scroll, 0.0f, 0.0f);
        if (line.lineFont == defaultFont && line.size == kScrollBoxDefaultPixels) {
            shared.SetColor(color);
            g_lineDrawer(shared, position, line.align, line.text);
            continue;
        }
        TextRenderer own(line.lineFont, line.size);
        own.SetMatrix(world);
        own.SetClipRect(rect[0], rect[1], rect[2], rect[3]);
        own.SetColor(color);
        g_lineDrawer(own, position, line.align, line.text);
    }
}

void ScrollBox::SetLineDrawer(LineDrawer drawer) { g_lineDrawer = drawer != nullptr ? drawer : DrawWithRenderer; }
