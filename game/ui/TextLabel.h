#pragma once
// A text renderer that screens make on the stack inside their overlay drawing
// (between a 2D scene's Begin and End): the default font at 16 pixels, a
// position that the placement flags anchor the whole text block on, one
// colour or a two-colour gradient with an alpha of its own, letter, cell and
// line spacing, and a printf-style draw. Main thread only.

#include <cstdint>

#include "engine/core/Color.h"
#include "engine/text/TextRenderer.h"

// Placement flags; the first match of each direction wins.
constexpr uint32_t kLabelLinesCentred = 2;    // each line centred on x
constexpr uint32_t kLabelLinesRight = 4;      // each line ending at x
constexpr uint32_t kLabelCentredOnX = 16;     // the block centred on x
constexpr uint32_t kLabelEndsAtX = 32;        // the block ending at x (before 16)
constexpr uint32_t kLabelCentredOnY = 64;     // the block centred on y
constexpr uint32_t kLabelEndsAtY = 128;       // the block ending at y
constexpr uint32_t kLabelDefaultFlags = 265;  // bits 0, 3 and 8: none that placement reads
constexpr int kLabelPrintfBufferSize = 1024;  // longer output is cut to 1023 characters

class TextLabel : public TextRenderer {
public:
    // The default font at 16 pixels, at (0, 0, 0), white at alpha 255, no
    // spacing, proportional (the renderer's own layout until one is applied).
    TextLabel();

    float GetX() const { return m_position[0]; }
    float GetY() const { return m_position[1]; }
    float GetXScale() const { return xScale; }
    float GetYScale() const { return yScale; }
    // Pixels from the top of the tallest glyph to the bottom of the lowest at
    // the current size and scale; 0 without a font size.
    float GetFontHeight() const;
    float GetCharSpacing() const { return m_charSpacing; }
    uint32_t GetFlags() const { return m_flags; }
    const Color& GetColor() const { return m_color; }
    const Color& GetSecondColor() const { return m_secondColor; }
    int32_t GetAlpha() const { return m_alpha; }
    TextRenderer& AsTextRenderer() { return *this; }

    void SetFlags(uint32_t flags) { m_flags = flags; }
    void SetPosition(float x, float y, float z);
    // Size and scale change what the spacing means: the layout follows.
    void SetSize(float pixels_);
    void SetScale(float x, float y);
    // Kept for the next layout change; nothing changes now.
    void SetCellWidth(float width) { m_cellWidth = width; }
    // Fixed-width cells of the cell width plus the character spacing.
    void SetFixedWidth(bool fixed);
    // Pixels after each character; pixels between lines.
    void SetCharSpacing(float spacing);
    void SetLineSpacing(float spacing);
    void ApplyLayout();

    // One flat colour on all four corners, gradient or not, with the
    // label's alpha in place of a (until the next SetColors, SetGradient or
    // SetAlpha paints the gradient again).
    void SetColor(int r, int g, int b, int a);
    // The top colour and the bottom one of the gradient, both with the
    // label's alpha in place of theirs.
    void SetColors(int r1, int g1, int b1, int a1, int r2, int g2, int b2, int a2);
    // 1: the two-colour gradient; anything else: the first colour alone.
    void SetGradient(int32_t gradient);
    // Into both colours as it is (unclamped: packing clamps it).
    void SetAlpha(int32_t alpha);

    // Each returns the measured width of the text; an empty text draws nothing.
    float Draw(const char* text);
    float DrawChar(char c);
    // Formats through one buffer shared by every label.
    float Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    void ApplyColors();

    uint32_t m_flags = kLabelDefaultFlags;
    float m_position[3] = {0.0f, 0.0f, 0.0f};
    float m_cellWidth = 0.0f;
    float m_charSpacing = 0.0f;
    float m_lineSpacing = 0.0f;
    Color m_color = Color::White();
    Color m_secondColor = Color::White();
    int32_t m_alpha = 255;
    int32_t m_gradient = 0;
    bool m_fixedWidth = false;
};
