// Text layout without a device: what Draw queues (lines, pens, baselines,
// glyphs) and what Draw and Measure return, on the synthetic test font read
// without page textures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/TextRenderer.h"
#include "tests/engine/text/FontFixtures.h"

namespace {

// At 16 pixels: A advance 10 width 8, B advance 8 width 6, space advance 4
// width 0; ascent 12, descent -4 (extent 16), line height 18.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        ResourceManager::GetDatabase().Init(64);
        m_font = ReadTestFont(FontBytes(TestFontDef({16, 32})));
    }
    void TearDown() override {
        m_font->Release();
        ResourceManager::GetDatabase().Clear();
    }

    static std::vector<uint16_t> Codes(const QueuedLine& line) {
        std::vector<uint16_t> codes;
        for (const GlyphRef* ref : line.glyphs) codes.push_back(ref->code);
        return codes;
    }

    FontResource* m_font = nullptr;
};

}  // namespace

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    struct Case {
        const char* text;
        uint32_t alignment;
        float x;
        std::vector<float> baselines;
        float height;
    };
    // "AB" is 10 + 6 = 16 wide: its last glyph ends at its width.
    const Case cases[] = {
        {"AB", kTextAlignLeft | kTextAlignTop, 100, {212}, 16},
        {"AB", kTextAlignCenter | kTextAlignMiddle, 92, {204}, 16},
        {"AB", kTextAlignRight | kTextAlignBottom, 84, {196}, 16},
        {"AB", 3 | 12, 84, {196}, 16},
        {"A\nB", kTextAlignTop, 100, {212, 230}, 34},
        {"A\nB", kTextAlignMiddle, 100, {195, 213}, 34},
        {"A\nB", kTextAlignBottom, 100, {178, 196}, 34},
    };
    for (const Case& c : cases) {
        TextRenderer text(m_font, 16);
        Vector4 block = text.Draw(Vector4(100, 200, 0, 0), c.alignment, c.text);
        EXPECT_EQ(block.y, c.height) << c.text << " " << c.alignment;
        ASSERT_EQ(text.queuedLines, static_cast<int>(c.baselines.size()));
        for (size_t i = 0; i < c.baselines.size(); ++i) EXPECT_EQ(text.queue[static_cast<int>(i)].y, c.baselines[i]);
        EXPECT_EQ(text.queue[0].x, c.x) << c.text << " " << c.alignment;
    }

    // Centred on the screen's middle, a line of width 100 starts 50 to the left.
    TextRenderer text(m_font, 16);
    const float spacing[4] = {100, 0, 0, 0};
    text.SetLayout(kTextSpacingCells, spacing);
    Vector4 block = text.Draw(Vector4(640, 360, 0, 0), kTextAlignCenter | kTextAlignMiddle, "A");
    EXPECT_EQ(block.x, 100);
    EXPECT_EQ(block.y, 16);
    EXPECT_EQ(text.queue[0].x, 590);

    // In a rectangle the anchor is its edge or centre by the same bits.
    const float rect[4] = {100, 200, 50, 40};
    text.DrawInRect(rect, kTextAlignCenter | kTextAlignMiddle, "A");
    text.DrawInRect(rect, kTextAlignRight | kTextAlignBottom, "A");
    EXPECT_EQ(text.queue[1].x, 125 - 50);
    EXPECT_EQ(text.queue[1].y, 220 - 8 + 12);
    EXPECT_EQ(text.queue[2].x, 150 - 100);
    EXPECT_EQ(text.queue[2].y, 240 - 4);
}

TEST_F(TextLayoutTest, LinesAndCharacters) {
    struct Case {
        const char* text;
        std::vector<std::vector<uint16_t>> lines;
    };
    const Case cases[] = {
        {"A\nB", {{'A'}, {'B'}}},
        {"A\n", {{'A'}}},
        {"\n\nB", {{}, {}, {'B'}}},
        {"A B", {{'A', ' ', 'B'}}},
        {"\xC3\xA9\xE2\x82\xAC", {{0xE9, 0x20AC}}},
        // Not a lead byte, a stray continuation byte, a code the font lacks.
        {"A\xFF"
         "B\x80",
         {{'A', '?', 'B', '?'}}},
        {"Z", {{'?'}}},
        // Four bytes keep the low 16 bits of the code point (U+1F600 -> F600, not in the font).
        {"\xF0\x9F\x98\x80"
         "A",
         {{'?', 'A'}}},
        // A sequence cut short by the end ends the text.
        {"AB\xE2\x82", {{'A', 'B'}}},
    };
    for (const Case& c : cases) {
        TextRenderer text(m_font, 16);
        text.Draw(Vector4(0, 0, 0, 0), 0, c.text);
        ASSERT_EQ(text.queuedLines, static_cast<int>(c.lines.size())) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(Codes(text.queue[static_cast<int>(i)]), c.lines[i]) << c.text;
    }

    TextRenderer text(m_font, 16);
    for (const char* empty : {"", static_cast<const char*>(nullptr)}) {
        Vector4 block = text.Draw(Vector4(5, 5, 0, 0), 0, empty);
        EXPECT_EQ(block.x, 0);
        EXPECT_EQ(block.y, 0);
        EXPECT_EQ(text.queuedLines, 0);
    }
}

TEST_F(TextLayoutTest, SpacingModesAndScales) {
    struct Case {
        uint32_t flags;
        float spacing;
        const char* text;
        float width;  // unscaled
    };
    const Case cases[] = {
        {kTextSpacingProportional, 0, "AB", 16},
        {kTextSpacingProportional, 2, "AB", 12 + 6},
        {kTextSpacingProportional, 2, "A ", 12 + 0},
        {kTextSpacingTight, 2, "AB", 10 + 8 - 2},
        {kTextSpacingTight, 2, "A B", 10 + 6 + 8 - 2},
        {kTextSpacingTight, 2, "A ", 10 + 0},
        {kTextSpacingCells, 20, "AB", 40},
        {kTextSpacingCells, 5, "AB", 8 + 6},
        {kTextSpacingCellsLeft, 20, "AB", 20 + 6},
        {kTextSpacingProportional, 0, "AB\nABAB", 34},
    };
    FontResource* small = ReadTestFont(FontBytes(TestFontDef({16})));
    for (const Case& c : cases) {
        // A 32-pixel request on the one 16-pixel size, then stretched: x 3, y 1.
        TextRenderer text(small, 32);
        EXPECT_EQ(text.sizeScale, 2);
        text.SetScale(1.5f, 0.5f);
        const float values[4] = {c.spacing, 0, 0, 0};
        text.SetLayout(c.flags, values);
        Vector4 measured = text.Measure(c.text);
        Vector4 drawn = text.Draw(Vector4(0, 0, 0, 0), 0, c.text);
        EXPECT_EQ(drawn.x, c.width * 3) << c.text << " mode " << c.flags << " spacing " << c.spacing;
        EXPECT_EQ(measured.x, drawn.x);
        EXPECT_EQ(measured.y, drawn.y);
        EXPECT_EQ(text.queue[0].xScale, 3);
        EXPECT_EQ(text.queue[0].yScale, 1);
    }
    small->Release();
}

TEST_F(TextLayoutTest, LineAdvance) {
    TextRenderer text(m_font, 32);
    EXPECT_EQ(text.size->pixelSize, 32);
    EXPECT_EQ(text.GetLineHeight(), 36);
    text.SetScale(1, 0.5f);
    EXPECT_EQ(text.GetLineHeight(), 18);
    const float spaced[4] = {0, 4, 0, 0};
    text.SetLayout(0, spaced);
    EXPECT_EQ(text.GetLineHeight(), 20);
    Vector4 block = text.Draw(Vector4(0, 0, 0, 0), 0, "A\nA\nA");
    EXPECT_EQ(block.y, 2 * 20 + 16);
    EXPECT_EQ(text.queue[1].y - text.queue[0].y, 20);

    // Bit 2: the line spacing alone is the advance.
    const float only[4] = {0, 30, 0, 0};
    text.SetLayout(kTextLineSpacingOnly, only);
    EXPECT_EQ(text.GetLineHeight(), 15);
    block = text.Draw(Vector4(0, 0, 0, 0), 0, "A\nA");
    EXPECT_EQ(block.y, 15 + 16);
}

TEST_F(TextLayoutTest, LinesKeepTheSettingsOfTheirDraw) {
    TextRenderer text(m_font, 16);
    text.SetColor(0x11223344);
    text.SetClipRect(1, 2, 30, 40);
    text.Draw(Vector4(0, 0, 0, 0), 0, "A");
    const uint32_t corners[4] = {1, 2, 3, 4};
    text.SetColors(corners);
    text.ClearClipRect();
    text.SetSize(32);
    text.Draw(Vector4(0, 0, 0, 0), 0, "A");
    ASSERT_EQ(text.queuedLines, 2);
    const QueuedLine& first = text.queue[0];
    for (uint32_t color : first.colors) EXPECT_EQ(color, 0x11223344u);
    EXPECT_EQ(first.clipEnabled, 1);
    EXPECT_EQ(first.clipX0, 1);
    EXPECT_EQ(first.clipX1, 31);
    EXPECT_EQ(first.clipY0, 2);
    EXPECT_EQ(first.clipY1, 42);
    EXPECT_EQ(first.xScale, 1);
    const QueuedLine& second = text.queue[1];
    for (int i = 0; i < 4; ++i) EXPECT_EQ(second.colors[i], corners[i]);
    EXPECT_EQ(second.clipEnabled, 0);
    EXPECT_EQ(second.y, 24);

    // The same layout again keeps the queue; a change flushes it, as does a matrix.
    const float none[4] = {0, 0, 0, 0};
    text.SetLayout(0, none);
    const float nearlyNone[4] = {1e-7f, -1e-7f, 5, 5};
    text.SetLayout(0, nearlyNone);
    EXPECT_EQ(text.queuedLines, 2);
    const float spaced[4] = {1, 0, 0, 0};
    text.SetLayout(0, spaced);
    EXPECT_EQ(text.queuedLines, 0);
    EXPECT_EQ(text.letterSpacing, 1);
    text.Draw(Vector4(0, 0, 0, 0), 0, "A");
    text.SetMatrix(Matrix4::Identity);
    EXPECT_EQ(text.queuedLines, 0);
    // Queue entries keep their storage for the next draws.
    EXPECT_GE(text.queue.Num(), 2);
}

TEST_F(TextLayoutTest, FormattedTextIsCutAt255Bytes) {
    TextRenderer text(m_font, 16);
    std::string many(300, 'A');
    Vector4 block = text.DrawFormat(Vector4(0, 0, 0, 0), "%s", many.c_str());
    ASSERT_EQ(text.queuedLines, 1);
    EXPECT_EQ(text.queue[0].glyphs.Num(), 255);
    EXPECT_EQ(block.x, 254 * 10 + 8);
    text.DrawFormatAligned(Vector4(0, 0, 0, 0), kTextAlignRight, "%d%s", 7, many.c_str());
    ASSERT_EQ(text.queuedLines, 2);
    EXPECT_EQ(text.queue[1].glyphs.Num(), 255);
    EXPECT_EQ(text.queue[1].glyphs[0]->code, '?');  // '7' is not in the font
    EXPECT_EQ(text.queue[1].x, -(7 + 253 * 10 + 8));
}

TEST_F(TextLayoutTest, FontsWithoutSizesDrawNothingAndSetFontTakesTheNewSizes) {
    ScopedResourceId scope("loading.qzfnt", kFontResourceType, kScopedResourceIdTransient);
    FontResource* loading = new FontResource(scope.Get());
    TextRenderer text(loading, 16);
    EXPECT_EQ(text.size, nullptr);
    Vector4 block = text.Draw(Vector4(0, 0, 0, 0), 0, "AB");
    EXPECT_EQ(block.x, 0);
    EXPECT_EQ(block.y, 0);
    EXPECT_EQ(text.Measure("AB").x, 0);
    EXPECT_EQ(text.queuedLines, 0);
    EXPECT_EQ(text.GetLineHeight(), 0);

    // The size comes from the new font, so the old one may go away.
    text.SetSize(32);
    text.SetFont(m_font);
    loading->Release();
    ASSERT_NE(text.size, nullptr);
    EXPECT_EQ(text.size, m_font->fontSizes[1]);
    EXPECT_EQ(text.Draw(Vector4(0, 0, 0, 0), 0, "AB").x, 32);

    FontResource* other = ReadTestFont(FontBytes(TestFontDef({16, 32})));
    text.SetFont(other);
    EXPECT_EQ(text.queuedLines, 0);
    EXPECT_EQ(text.size, other->fontSizes[1]);
    EXPECT_EQ(other->refCount, 2);
    other->Release();
    text.SetFont(nullptr);
    EXPECT_EQ(text.Draw(Vector4(0, 0, 0, 0), 0, "AB").x, 0);
}
