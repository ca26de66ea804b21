/*
 * Places, spaces and colours text for the renderer it derives from. The size, scale, spacing and
 * fixed-width setters recompute the renderer's layout at once, and the colour setters hand it
 * packed colours at once. Draw therefore only measures the text and shifts its start by the
 * placement flags. DrawChar and Printf both end in Draw, so the same placement rules hold for
 * them.
 */
#include "game/ui/TextLabel.h"

#include <cstdarg>
#include <cstdio>

#include "engine/text/FontResource.h"
#include "game/ui/ColorBytes.h"

namespace {
constexpr float kDefaultPixels = 16.0f;

char g_printfBuffer[kLabelPrintfBufferSize];

// The channels as given: the label's colours keep what they are set to.
Color Unclamped(int r, int g, int b, int a) {
    Color color;
    color.SetRed(r);
    color.SetGreen(g);
    color.SetBlue(b);
    color.SetAlpha(a);
    return color;
}
}  // namespace

TextLabel::TextLabel() : TextRenderer(FontResource::GetDefault(), kDefaultPixels) {}

// Descent is subtracted, so a negative one adds to the height: ascent 12 and descent -4 with both
// factors at 1 give 16.
float TextLabel::GetFontHeight() const {
    if (size == nullptr) return 0.0f;
    return sizeScale * yScale * (size->ascent - size->descent);
}

void TextLabel::SetPosition(float x, float y, float z) {
    m_position[0] = x;
    m_position[1] = y;
    m_position[2] = z;
}

void TextLabel::SetSize(float pixels_) {
    TextRenderer::SetSize(pixels_);
    ApplyLayout();
}

void TextLabel::SetScale(float x, float y) {
    // The renderer's scale has to change first, because ApplyLayout divides by it.
    TextRenderer::SetScale(x, y);
    ApplyLayout();
}

void TextLabel::SetFixedWidth(bool fixed) {
    m_fixedWidth = fixed;
    ApplyLayout();
}

void TextLabel::SetCharSpacing(float spacing) {
    m_charSpacing = spacing;
    ApplyLayout();
}

void TextLabel::SetLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    ApplyLayout();
}

void TextLabel::ApplyLayout() {
    // The renderer scales its spacing with the text: dividing by the scale
    // keeps the label's spacing in screen pixels.
    float values[4] = {0.0f, m_lineSpacing / yScale, 0.0f, 0.0f};
    // Both scales are divisors here, so neither may be zero. Line spacing 6 at a y scale of 2 goes
    // in as 3; a cell of 20 at an x scale of 2 with character spacing 1 gives 11.
    if (m_fixedWidth) {
        values[0] = m_cellWidth / xScale + m_charSpacing;
        SetLayout(kTextSpacingCells, values);
    } else {
        values[0] = m_charSpacing / xScale;
        SetLayout(kTextSpacingTight, values);
    }
}

void TextLabel::SetColor(int r, int g, int b, int a) {
    m_color = Unclamped(r, g, b, a);
    m_color.SetAlpha(m_alpha);
    TextRenderer::SetColor(ColorToBytes(m_color));
}

void TextLabel::SetColors(int r1, int g1, int b1, int a1, int r2, int g2, int b2, int a2) {
    m_color = Unclamped(r1, g1, b1, a1);
    m_secondColor = Unclamped(r2, g2, b2, a2);
    m_color.SetAlpha(m_alpha);
    m_secondColor.SetAlpha(m_alpha);
    ApplyColors();
}

void TextLabel::SetGradient(int32_t gradient) {
    m_gradient = gradient;
    ApplyColors();
}

void TextLabel::SetAlpha(int32_t alpha) {
    // Kept apart from the colours so that a later SetColor or SetColors can put it back over the
    // alpha it is given.
    m_alpha = alpha;
    m_color.SetAlpha(alpha);
    m_secondColor.SetAlpha(alpha);
    ApplyColors();
}

void TextLabel::ApplyColors() {
    if (m_gradient != 1) {
        TextRenderer::SetColor(ColorToBytes(m_color));
        return;
    }
    // The renderer's corners run bottom-left, top-left, bottom-right,
    // top-right: the first colour on top, the second below.
    const uint32_t first = ColorToBytes(m_color);
    const uint32_t second = ColorToBytes(m_secondColor);
    const uint32_t corners[4] = {second, first, second, first};
    TextRenderer::SetColors(corners);
}

float TextLabel::Draw(const char* text) {
    const Vector4 block = Measure(text);
    float x = m_position[0];
    float y = m_position[1];
    uint32_t lines = kTextAlignLeft;
    // One chain settles both the block's anchor and the alignment of its lines, so the two line
    // flags count only when neither block flag is set. A block 200 wide at x 640 starts at 440
    // when it ends at x and at 540 when centred.
    if ((m_flags & kLabelEndsAtX) != 0) {
        x -= block.x;
    } else if ((m_flags & kLabelCentredOnX) != 0) {
        x -= block.x / 2;
    } else if ((m_flags & kLabelLinesCentred) != 0) {
        lines = kTextAlignCenter;
    } else if ((m_flags & kLabelLinesRight) != 0) {
        lines = kTextAlignRight;
    }
    if ((m_flags & kLabelCentredOnY) != 0) {
        y -= block.y / 2;
    } else if ((m_flags & kLabelEndsAtY) != 0) {
        y -= block.y;
    }
    if (text != nullptr && text[0] != '\0') TextRenderer::Draw(Vector4(x, y, m_position[2], 0.0f), lines, text);
    return block.x;
}

float TextLabel::DrawChar(char c) {
    // The second element ends the string; a zero character therefore counts as empty text.
    const char text[2] = {c, '\0'};
    return Draw(text);
}

float TextLabel::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // The size passed keeps the write inside the buffer and the result terminated, so Draw can
    // read it even when the output was cut.
    std::vsnprintf(g_printfBuffer, sizeof g_printfBuffer, format, args);
    va_end(args);
    return Draw(g_printfBuffer);
}
