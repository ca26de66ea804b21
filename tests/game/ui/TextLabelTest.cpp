// The overlay text label without a device: where Draw queues its lines for
// each placement flag, the colours it hands the renderer, the layout it
// applies, and the formatted draw, on the synthetic test font read without
// page textures and made the default font.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/ui/ColorBytes.h"
#include "game/ui/ScreenDrawing.h"
#include "game/ui/TextLabel.h"
#include "tests/engine/text/FontFixtures.h"

namespace {

// At 16 pixels: "AB" measures 16 (A advance 10, B width 6), "B" 6; ascent
// 12, descent -4, line height 18, so two lines are 34 high.
class TextLabelTest : public testing::Test {
protected:
    void SetUp() override {
        ResourceManager::GetDatabase().Init(64);
        FontResource* font = ReadTestFont(FontBytes(TestFontDef({16, 32})));
        FontResource::SetDefault(font);
        // Gives up this function's own reference once the font is the default, so that TearDown
        // has just the default to clear.
        font->Release();
    }
    void TearDown() override {
        // The default is cleared before the database, so that it does not go on pointing to a font
        // that has been removed.
        FontResource::SetDefault(nullptr);
        ResourceManager::GetDatabase().Clear();
    }
};

// Passes the channels on as they are, without clamping, so that values such as 300 or -5 reach
// ColorToBytes.
uint32_t Bytes(int r, int g, int b, int a) {
    Color color;
    color.SetRed(r);
    color.SetGreen(g);
    color.SetBlue(b);
    color.SetAlpha(a);
    return ColorToBytes(color);
}

std::vector<uint32_t> Corners(const TextLabel& label) { return std::vector<uint32_t>(label.colors, label.colors + 4); }

std::vector<uint32_t> Flat(uint32_t color) { return {color, color, color, color}; }

}  // namespace

TEST_F(TextLabelTest, PlacementFlagsAnchorTheBlockOnThePosition) {
    struct Case {
        uint32_t flags;
        float firstLineX, secondLineX;  // pen starts of "AB" and "B"
        float firstBaseline;
    };
    // At (100, 200): the block is 16 wide and 34 high; the top baseline
    // lies 12 below the block's top.
    const Case cases[] = {
        {kLabelDefaultFlags, 100, 100, 212},
        {0, 100, 100, 212},
        {16, 92, 92, 212},
        {32, 84, 84, 212},
        {48, 84, 84, 212},      // 32 wins over 16
        {2, 92, 97, 212},       // each line centred on x
        {4, 84, 94, 212},       // each line ends at x
        {2 | 4, 92, 97, 212},   // centre wins over right
        {16 | 2, 92, 92, 212},  // the block's placement wins, lines left
        {32 | 4, 84, 84, 212},
        {64, 100, 100, 195},        // centred on y: top at 183
        {128, 100, 100, 178},       // ends at y: top at 166
        {64 | 128, 100, 100, 195},  // 64 wins
        {16 | 64, 92, 92, 195},
        {32 | 128, 84, 84, 178},
    };
    // Makes a new label for each case so that no flags carry over. Draw returns the width of the
    // widest line, 16 for "AB", whatever the placement. The third argument of SetPosition has no
    // part in the expected x and y.
    for (const Case& c : cases) {
        TextLabel label;
        label.SetFlags(c.flags);
        label.SetPosition(100, 200, 0.5f);
        EXPECT_EQ(label.Draw("AB\nB"), 16) << "flags " << c.flags;
        // Fatal, because the queue entries read below exist only if both lines were queued.
        ASSERT_EQ(label.queuedLines, 2) << "flags " << c.flags;
        EXPECT_EQ(label.queue[0].x, c.firstLineX) << "flags " << c.flags;
        EXPECT_EQ(label.queue[1].x, c.secondLineX) << "flags " << c.flags;
        EXPECT_EQ(label.queue[0].y, c.firstBaseline) << "flags " << c.flags;
        // The second baseline lies one line height, 18, below the first. With ascent 12 and
        // descent 4 that makes the block 12 + 18 + 4 = 34 high.
        EXPECT_EQ(label.queue[1].y, c.firstBaseline + 18) << "flags " << c.flags;
        // Drops the queued lines, as there is no renderer here to draw them.
        label.queuedLines = 0;
    }

    // An empty text queues nothing and returns what it measures.
    TextLabel label;
    // Centred both ways, so a block of zero size would still pass through the placement sums.
    label.SetFlags(16 | 64);
    label.SetPosition(100, 200, 0);
    EXPECT_EQ(label.Draw(""), 0);
    EXPECT_EQ(label.Draw(nullptr), 0);
    EXPECT_EQ(label.queuedLines, 0);

    // One character as its own text: A is 8 wide when it is the last glyph.
    EXPECT_EQ(label.DrawChar('A'), 8);
    ASSERT_EQ(label.queuedLines, 1);
    // The centre flag is still set, so half the width of 8 is taken off: 100 - 4 = 96.
    EXPECT_EQ(label.queue[0].x, 96);
    EXPECT_EQ(label.queue[0].glyphs.Num(), 1);
    label.queuedLines = 0;
}

TEST_F(TextLabelTest, ColoursReachTheRendererInOrder) {
    TextLabel label;
    // A new label is opaque white in all four corners.
    EXPECT_EQ(Corners(label), Flat(0xFFFFFFFFu));
    EXPECT_EQ(label.GetAlpha(), 255);

    struct Step {
        const char* what;
        std::function<void(TextLabel&)> apply;
        std::vector<uint32_t> corners;
        // The alphas stored in the two colours. They can lie outside 0 to 255, unlike the packed
        // bytes in the corners.
        int firstAlpha, secondAlpha;
    };
    // Expected with alpha 255, although the steps pass 40 and 80: the label's own alpha replaces
    // the one given with a colour.
    const uint32_t top = Bytes(10, 20, 30, 255);
    const uint32_t bottom = Bytes(50, 60, 70, 255);
    // The steps build on one label and cannot be reordered. A flat colour, for instance, replaces
    // the first colour and all the corners but leaves the gradient switched on, so the next
    // SetAlpha brings the gradient back with the new first colour (1, 2, 3) and the old second one
    // (50, 60, 70).
    const Step steps[] = {
        {"a flat colour takes the label's alpha", [](TextLabel& l) { l.SetColor(255, 0, 0, 7); }, Flat(0xFF0000FFu),
         255, 255},
        {"two colours, gradient off: the first alone",
         [](TextLabel& l) { l.SetColors(10, 20, 30, 40, 50, 60, 70, 80); }, Flat(top), 255, 255},
        {"the gradient: second, first, second, first",
         [](TextLabel& l) { l.SetGradient(1); },
         {bottom, top, bottom, top},
         255,
         255},
        {"a flat colour paints over the gradient", [](TextLabel& l) { l.SetColor(1, 2, 3, 4); },
         Flat(Bytes(1, 2, 3, 255)), 255, 255},
        {"the alpha goes into both and repaints the gradient",
         [](TextLabel& l) { l.SetAlpha(128); },
         {Bytes(50, 60, 70, 128), Bytes(1, 2, 3, 128), Bytes(50, 60, 70, 128), Bytes(1, 2, 3, 128)},
         128,
         128},
        {"a later flat colour keeps it", [](TextLabel& l) { l.SetColor(255, 0, 0, 255); }, Flat(0x800000FFu), 128, 128},
        {"only 1 switches the gradient on", [](TextLabel& l) { l.SetGradient(2); }, Flat(0x800000FFu), 128, 128},
        {"stored unclamped, packed clamped", [](TextLabel& l) { l.SetAlpha(300); }, Flat(0xFF0000FFu), 300, 300},
        {"below zero packs as clear", [](TextLabel& l) { l.SetAlpha(-20); }, Flat(0x000000FFu), -20, -20},
    };
    for (const Step& s : steps) {
        s.apply(label);
        EXPECT_EQ(Corners(label), s.corners) << s.what;
        EXPECT_EQ(label.GetColor().GetAlpha(), s.firstAlpha) << s.what;
        EXPECT_EQ(label.GetSecondColor().GetAlpha(), s.secondAlpha) << s.what;
    }
    EXPECT_EQ(label.GetSecondColor().GetRed(), 50) << "a flat colour leaves the second one";
    EXPECT_EQ(label.GetAlpha(), -20);

    // The colours are taken per line when it is queued.
    label.SetAlpha(255);
    label.Draw("A");
    label.SetColor(0, 255, 0, 0);
    label.Draw("B");
    // The first line keeps the red it was queued with, although the label turned green before
    // anything was drawn. The second line is opaque in spite of the alpha of 0 passed to SetColor.
    EXPECT_EQ(label.queue[0].colors[0], 0xFF0000FFu);
    EXPECT_EQ(label.queue[1].colors[0], 0xFF00FF00u);
    label.queuedLines = 0;
}

TEST_F(TextLabelTest, LayoutFollowsSizeScaleAndSpacingButNotTheCellWidthAlone) {
    TextLabel label;
    struct Step {
        const char* what;
        std::function<void(TextLabel&)> apply;
        uint32_t mode;
        float letter, line;
    };
    // Again one label through all steps. In cell mode the cell width is divided by the x scale and
    // the character spacing is added undivided: 20 / 2 + 3 = 13, and after the new cell width
    // takes effect 40 / 2 + 3 = 23. In proportional mode the spacing itself is divided, 3 / 2 =
    // 1.5. Line spacing is divided by the y scale, 4 / 4 = 1.
    const Step steps[] = {
        {"the cell width alone changes nothing", [](TextLabel& l) { l.SetCellWidth(20); }, kTextSpacingProportional, 0,
         0},
        {"fixed width: cells of the cell width", [](TextLabel& l) { l.SetFixedWidth(true); }, kTextSpacingCells, 20, 0},
        {"plus the character spacing", [](TextLabel& l) { l.SetCharSpacing(3); }, kTextSpacingCells, 23, 0},
        {"line spacing", [](TextLabel& l) { l.SetLineSpacing(4); }, kTextSpacingCells, 23, 4},
        {"a scale divides the pixel values", [](TextLabel& l) { l.SetScale(2, 4); }, kTextSpacingCells, 13, 1},
        {"a new cell width waits", [](TextLabel& l) { l.SetCellWidth(40); }, kTextSpacingCells, 13, 1},
        {"until the size changes", [](TextLabel& l) { l.SetSize(32); }, kTextSpacingCells, 23, 1},
        {"proportional: the spacing over the scale", [](TextLabel& l) { l.SetFixedWidth(false); }, kTextSpacingTight,
         1.5f, 1},
        {"an explicit re-layout after the cell width",
         [](TextLabel& l) {
             // This call alone would not change the layout; the calls after it bring the 8 in, and
             // with a scale of 1 the letters are 8 + 3 = 11 apart.
             l.SetCellWidth(8);
             l.SetFixedWidth(true);
             l.SetScale(1, 1);
             l.ApplyLayout();
         },
         kTextSpacingCells, 11, 4},
        {"the proportional set-up", [](TextLabel& l) { SetupProportionalLabel(l, 16); }, kTextSpacingTight, 2, 4},
    };
    for (const Step& s : steps) {
        s.apply(label);
        EXPECT_EQ(label.layoutFlags, s.mode) << s.what;
        EXPECT_FLOAT_EQ(label.letterSpacing, s.letter) << s.what;
        EXPECT_FLOAT_EQ(label.lineSpacing, s.line) << s.what;
    }
    // The proportional set-up replaced the spacing of 3 with 2 and the size with 16, but left the
    // line spacing at 4.
    EXPECT_EQ(label.GetCharSpacing(), 2);
    EXPECT_EQ(label.pixels, 16);

    // The font height is the size record's extent at the label's scale.
    EXPECT_EQ(label.GetFontHeight(), 16);
    label.SetScale(1, 2);
    EXPECT_EQ(label.GetFontHeight(), 32);
    EXPECT_EQ(label.GetYScale(), 2);
    label.SetSize(32);
    EXPECT_EQ(label.GetFontHeight(), 64);
    // The line spacing is stored divided by the y scale and multiplied again here, so it stays 4
    // pixels: (36 + 2) * 2 = 76. The 36 is the line height of 18 at twice the font size.
    EXPECT_EQ(label.GetLineHeight(), (36 + 4 / 2.0f) * 2);
}

TEST_F(TextLabelTest, PrintfFormatsThroughOneBufferCutAt1023Characters) {
    TextLabel label;
    // The first two glyphs count with their advance, 10 and 8, the last with its width of 6, so 24
    // in all.
    EXPECT_EQ(label.Printf("%s%c", "AB", 'B'), 10 + 8 + 6);
    ASSERT_EQ(label.queuedLines, 1);
    EXPECT_EQ(label.queue[0].glyphs.Num(), 3);

    // Longer than the buffer: 1023 characters fit beside the terminating zero, and the rest is cut
    // without an error.
    const std::string longText(2000, 'B');
    const float width = label.Printf("%s", longText.c_str());
    // The short line above was not dropped, so the long one is the second in the queue.
    ASSERT_EQ(label.queuedLines, 2);
    EXPECT_EQ(label.queue[1].glyphs.Num(), kLabelPrintfBufferSize - 1);
    // Of the 1023 glyphs that are left, 1022 advance by 8 and the last adds its width of 6.
    EXPECT_EQ(width, 8.0f * 1022 + 6);
    label.queuedLines = 0;
}

// Red goes into the lowest byte and alpha into the highest, so 1, 2, 3, 4 reads backwards as
// 0x04030201. The last two cases leave the range at both ends: 300, 256 and 1000 become 255, while
// -5 and -1 become 0 and do not spill into a neighbouring byte.
TEST(ColorToBytes, PacksRedLowestAndClampsEachChannel) {
    struct Case {
        int r, g, b, a;
        uint32_t bytes;
    };
    const Case cases[] = {
        {1, 2, 3, 4, 0x04030201u},      {255, 255, 255, 255, 0xFFFFFFFFu}, {0, 0, 0, 0, 0u},
        {300, -5, 255, 0, 0x00FF00FFu}, {0, 256, -1, 1000, 0xFF00FF00u},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(c.r, c.g, c.b, c.a), c.bytes) << c.r << " " << c.g << " " << c.b;
}
