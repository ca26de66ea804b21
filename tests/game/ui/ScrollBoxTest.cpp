// The scroll box without fonts (lines of no height): the range that lines
// placed above and below give, the clamping of SetScroll and ScrollBy, the
// ends by the near-equality, and the fatal copy of a line too long. Then the
// range that lines in a font grow by their size's line height.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuSystem.h"
#include "game/ui/ScrollBox.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/FatalChild.h"

namespace {

// A box 400 high in a menu of its own.
struct Box {
    Box() : menu(Menu::CreateEmpty("box", 800, 600)), box(new ScrollBox(menu, menu->GetRoot(), "ScrollBox")) {
        box->size[0] = 300.0f;
        box->size[1] = 400.0f;
    }
    ~Box() { delete menu; }
    Menu* menu;
    ScrollBox* box;  // the menu's
};

float NextUp(float value) { return std::nextafter(value, 1e9f); }

// The test glyphs at 24 pixels with line height 30, and at 48 with 50.
FontResource* ReadTallFont() {
    FontSizeBitmaps small = TestSize(24);
    small.lineHeight = 30.0f;
    FontSizeBitmaps large = TestSize(48);
    large.lineHeight = 50.0f;
    FontSheetOptions options;
    options.pageSize = 256;
    FontFileDef def;
    std::string error;
    EXPECT_TRUE(BuildFontSheet("tall", {small, large}, options, &def, &error)) << error;
    return ReadTestFont(FontBytes(def));
}

}  // namespace

TEST(ScrollBoxTest, TheRangeFollowsTheLinesAndTheScrollStaysInIt) {
    Box empty;
    EXPECT_EQ(empty.box->GetMinScroll(), 0.0f);
    EXPECT_EQ(empty.box->GetMaxScroll(), 0.0f);
    EXPECT_TRUE(empty.box->IsAtTop());
    EXPECT_TRUE(empty.box->IsAtBottom());

    Box b;
    b.box->AddLine("first", 0, 100, 0, 0);
    EXPECT_EQ(b.box->GetMaxScroll(), 0.0f) << "a line inside the box needs no scrolling";
    b.box->AddLine("far below", 0, 1030, 0, 0);
    b.box->AddLine("above", 0, -50, 0, 0);
    b.box->AddLine("back inside", 0, 10, 0, 0);
    EXPECT_EQ(b.box->GetMinScroll(), -50.0f);
    EXPECT_EQ(b.box->GetMaxScroll(), 630.0f) << "the range never shrinks";
    EXPECT_EQ(b.box->GetLineCount(), 4);
    EXPECT_STREQ(b.box->GetLine(1).text, "far below");

    const struct {
        float from;
        float delta;
        float to;
    } moves[] = {{0, 100, 100}, {600, 100, 630}, {0, -1000, -50}, {630, -680, -50}, {-50, 1e6f, 630}};
    for (const auto& m : moves) {
        b.box->SetScroll(m.from);
        b.box->ScrollBy(m.delta);
        EXPECT_EQ(b.box->GetScroll(), m.to) << m.from << " by " << m.delta;
    }
    b.box->SetScroll(-1e9f);
    EXPECT_EQ(b.box->GetScroll(), -50.0f);
    EXPECT_TRUE(b.box->IsAtTop());
    b.box->SetScroll(2000.0f);
    EXPECT_TRUE(b.box->IsAtBottom());
    EXPECT_FALSE(b.box->IsAtTop());
    // One unit in the last place short of the bottom is still the bottom; a unit is no move here.
    b.box->scroll = std::nextafter(630.0f, 0.0f);
    EXPECT_TRUE(b.box->IsAtBottom());
    b.box->scroll = 629.0f;
    EXPECT_FALSE(b.box->IsAtBottom());
    b.box->scroll = NextUp(-50.0f);
    EXPECT_TRUE(b.box->IsAtTop());
}

TEST(ScrollBoxTest, ALineOfSixtyFourCharactersIsFatal) {
    const std::string longest(63, 'x');
    Box b;
    b.box->AddLine(longest.c_str(), 0, 0, 0, 0);
    EXPECT_EQ(std::strlen(b.box->GetLine(0).text), 63u);
    const std::string tooLong(64, 'y');
    ExpectFatalRun(
        [&] {
            Box child;
            child.box->AddLine(tooLong.c_str(), 0, 0, 0, 0);
        },
        "string: failed to copy string '" + tooLong + "' (64 < 64)");
}

TEST(ScrollBoxFontTest, EachLineGrowsTheRangeByItsNearestSizesLineHeight) {
    ResourceManager::GetDatabase().Init(64);
    FontResource* tall = ReadTallFont();
    FontResource::SetDefault(tall);
    const struct {
        const char* what;
        float y;
        float pixels;  // 0: the box's own font and size
        float maxScroll;
    } cases[] = {
        {"the box's font at 24", 1000, 0, 630},         {"24 pixels asked", 1000, 24, 630},
        {"30 is nearest to 24", 1000, 30, 630},         {"40 is nearest to 48", 1000, 40, 650},
        {"a line that ends inside the box", 370, 0, 0}, {"one that ends a pixel below it", 371, 0, 1},
    };
    for (const auto& c : cases) {
        Box b;
        EXPECT_EQ(b.box->GetFont(), tall) << "the default font is the box's";
        if (c.pixels == 0)
            b.box->AddLine("last", 0, c.y, 0, 0);
        else
            b.box->AddLine("last", 0, c.y, 0, 0, tall, c.pixels);
        EXPECT_EQ(b.box->GetMaxScroll(), c.maxScroll) << c.what;
        b.box->SetScroll(1e9f);
        EXPECT_TRUE(b.box->IsAtBottom()) << c.what;
        EXPECT_EQ(b.box->GetScroll(), c.maxScroll) << c.what;
    }
    FontResource::SetDefault(nullptr);
    tall->Release();
    ResourceManager::GetDatabase().Clear();
}
