// The scroll box on fonts read without textures: the range its lines give
// it, clamping, the near-equality of its ends, what Draw hands each line
// (through the line hook), the bounded copy of a line's text, and the
// registered factory.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/menu/Menu.h"
#include "engine/menu/MenuFormat.h"
#include "engine/menu/MenuResource.h"
#include "engine/menu/MenuSystem.h"
#include "engine/text/TextRenderer.h"
#include "game/ui/GameWidgets.h"
#include "game/ui/ScrollBox.h"
#include "tests/engine/menu/MenuTestSupport.h"
#include "tests/engine/text/FontFixtures.h"
#include "tests/support/FatalChild.h"

namespace {

// One size of the given pixels and line height.
FontResource* FontWithLineHeight(float pixels, float lineHeight) {
    FontSizeBitmaps size = TestSize(pixels);
    size.lineHeight = lineHeight;
    FontSheetOptions options;
    options.pageSize = 128;
    options.gap = 1;
    FontFileDef def;
    std::string error;
    EXPECT_TRUE(BuildFontSheet("test", {size}, options, &def, &error)) << error;
    return ReadTestFont(FontBytes(def));
}

struct DrawnLine {
    const TextRenderer* renderer;
    FontResource* font;
    float pixels;
    float x, y;
    uint32_t align;
    uint32_t color;
    float clip[4];
    std::string text;
};
std::vector<DrawnLine> g_drawn;

void RecordLine(TextRenderer& renderer, const Vector4& position, uint32_t align, const char* text) {
    g_drawn.push_back({&renderer,
                       renderer.font,
                       renderer.pixels,
                       position.x,
                       position.y,
                       align,
                       renderer.colors[0],
                       {renderer.clip[0], renderer.clip[1], renderer.clip[2], renderer.clip[3]},
                       text});
}

class ScrollBoxTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        m_font = FontWithLineHeight(24, 30);
        m_default = FontWithLineHeight(24, 20);
        FontResource::SetDefault(m_default);
        g_drawn.clear();
        ScrollBox::SetLineDrawer(RecordLine);
    }
    void TearDown() override {
        ScrollBox::SetLineDrawer(nullptr);
        FontResource::SetDefault(nullptr);
        m_font->Release();
        m_default->Release();
        MenuTest::TearDown();
    }
    // A box of the given height in the statistics font.
    ScrollBox* Box(float height) {
        m_box.reset(new ScrollBox(nullptr, nullptr, "ScrollBox"));
        m_box->size[1] = height;
        m_box->SetFont(m_font);
        return m_box.get();
    }

    FontResource* m_font = nullptr;
    FontResource* m_default = nullptr;
    std::unique_ptr<ScrollBox> m_box;
};

TEST_F(ScrollBoxTest, TheRangeGrowsWithEachLineByItsFontsLineHeight) {
    struct Case {
        const char* what;
        float height;
        std::vector<float> ys;
        float minScroll, maxScroll;
    };
    const Case cases[] = {
        {"empty", 400, {}, 0, 0},
        {"fits", 400, {0, 100, 300}, 0, 0},
        {"last line at 1000", 400, {0, 1000}, 0, 630},
        {"a line above the top", 400, {-50, 200}, -50, 0},
        {"never reduced by a later, higher line", 400, {1000, 10, -5}, -5, 630},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBox* box = Box(c.height);
        for (float y : c.ys) box->AddLine("A", 0, y, kTextAlignLeft, 0xFFFFFFFFu);
        EXPECT_EQ(box->GetMinScroll(), c.minScroll);
        EXPECT_EQ(box->GetMaxScroll(), c.maxScroll);
        // Adding lines leaves the scroll where it was.
        EXPECT_EQ(box->GetScroll(), 0.0f);
        EXPECT_EQ(box->IsAtTop(), c.minScroll == 0.0f);
        EXPECT_EQ(box->IsAtBottom(), c.maxScroll == 0.0f);
    }

    // A line in its own font and size takes that font's nearest size.
    ScrollBox* box = Box(100);
    FontResource* tall = FontWithLineHeight(48, 70);
    box->AddLine("A", 0, 100, kTextAlignLeft, 0xFFFFFFFFu, tall, 40);
    EXPECT_EQ(box->GetMaxScroll(), 70);
    box->AddLine("A", 0, 100, kTextAlignLeft, 0xFFFFFFFFu);
    EXPECT_EQ(box->GetMaxScroll(), 70);
    m_box.reset();
    tall->Release();
}

TEST_F(ScrollBoxTest, ScrollingIsClampedToTheRange) {
    ScrollBox* box = Box(400);
    box->AddLine("A", 0, -40, kTextAlignLeft, 0xFFFFFFFFu);
    box->AddLine("A", 0, 1000, kTextAlignLeft, 0xFFFFFFFFu);
    struct Case {
        float set, by, expected;
    };
    const Case cases[] = {
        {0, 100, 100}, {600, 100, 630}, {0, -1e9f, -40}, {1e9f, 0, 630}, {-1e9f, 0, -40}, {300, -20.5f, 279.5f},
    };
    for (const Case& c : cases) {
        box->SetScroll(c.set);
        box->ScrollBy(c.by);
        EXPECT_EQ(box->GetScroll(), c.expected) << c.set << " + " << c.by;
    }
    box->SetScroll(-40);
    EXPECT_TRUE(box->IsAtTop());
    EXPECT_FALSE(box->IsAtBottom());
    box->SetScroll(630);
    EXPECT_TRUE(box->IsAtBottom());
    // One unit in the last place short of the end still counts as there.
    box->SetScroll(std::nextafter(630.0f, 0.0f));
    EXPECT_NE(box->GetScroll(), 630.0f);
    EXPECT_TRUE(box->IsAtBottom());
    box->SetScroll(629.9f);
    EXPECT_FALSE(box->IsAtBottom());
}

TEST_F(ScrollBoxTest, NearEqualityByDistanceThenSignThenUnitsInTheLastPlace) {
    auto ulps = [](float value, int steps) {
        for (int i = 0; i < steps; ++i) value = std::nextafter(value, INFINITY);
        return value;
    };
    struct Case {
        float a, b;
        bool equal;
    };
    const Case cases[] = {
        {0.0f, 1.8e-6f, true},
        {0.0f, 2.0e-6f, false},
        {-1.0e-6f, 1.0e-6f, false},
        {-1.0e-7f, 1.0e-7f, true},
        {-0.0f, 0.0f, true},
        {630.0f, ulps(630.0f, 4), true},
        {630.0f, ulps(630.0f, 5), false},
        {-630.0f, -630.001f, false},
        {-5.0f, 5.0f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScrollNearlyEqual(c.a, c.b), c.equal) << c.a << " vs " << c.b;
        EXPECT_EQ(ScrollNearlyEqual(c.b, c.a), c.equal) << c.b << " vs " << c.a;
    }
}

// The widget's alpha replaces each line's; lines move up by the scroll and
// keep the clip rectangle; default-font lines at 24 pixels share one renderer.
TEST_F(ScrollBoxTest, DrawHandsEachLineItsRendererColourAndPlace) {
    ScrollBox* box = Box(400);
    box->SetFont(m_default);
    box->alpha = 0.5f;
    box->AddLine("first", 10, 0, kTextAlignLeft, 0x11223344u);
    box->AddLine("own font", 20, 500, kTextAlignRight, 0xFF0000FFu, m_font, 24);
    box->AddLine("second", 30, 60, kTextAlignCenter, 0x00FFFFFFu);
    box->AddLine("large", 40, 90, kTextAlignLeft, 0xFFFFFFFFu, m_default, 30);
    box->SetScroll(100);
    const float rect[4] = {5, 6, 700, 400};
    box->Draw(Matrix4::Identity, rect);

    ASSERT_EQ(g_drawn.size(), 4u);
    const struct {
        const char* text;
        FontResource* font;
        float pixels, x, y;
        uint32_t align, color;
    } expected[] = {
        {"first", m_default, 24, 10, -100, kTextAlignLeft, 0x7F223344u},
        {"own font", m_font, 24, 20, 400, kTextAlignRight, 0x7F0000FFu},
        {"second", m_default, 24, 30, -40, kTextAlignCenter, 0x7FFFFFFFu},
        {"large", m_default, 30, 40, -10, kTextAlignLeft, 0x7FFFFFFFu},
    };
    for (size_t i = 0; i < g_drawn.size(); ++i) {
        const DrawnLine& line = g_drawn[i];
        SCOPED_TRACE(line.text);
        EXPECT_EQ(line.text, expected[i].text);
        EXPECT_EQ(line.font, expected[i].font);
        EXPECT_EQ(line.pixels, expected[i].pixels);
        EXPECT_EQ(line.x, expected[i].x);
        EXPECT_EQ(line.y, expected[i].y);
        EXPECT_EQ(line.align, expected[i].align);
        EXPECT_EQ(line.color, expected[i].color);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(line.clip[k], rect[k]);
    }
    EXPECT_EQ(g_drawn[0].renderer, g_drawn[2].renderer);
    EXPECT_NE(g_drawn[1].renderer, g_drawn[0].renderer);
    EXPECT_NE(g_drawn[3].renderer, g_drawn[0].renderer);

    // An alpha stored outside 0..1 (a file's, unclamped) is held to the byte.
    const struct {
        float alpha;
        uint32_t byte;
    } alphas[] = {{1.0f, 255}, {0.0f, 0}, {2.0f, 255}, {-1.0f, 0}, {std::nanf(""), 0}};
    for (const auto& c : alphas) {
        g_drawn.clear();
        box->alpha = c.alpha;
        box->Draw(Matrix4::Identity, rect);
        ASSERT_FALSE(g_drawn.empty());
        EXPECT_EQ(g_drawn[0].color >> 24, c.byte) << c.alpha;
    }
}

TEST_F(ScrollBoxTest, ALineThatDoesNotFitItsFieldIsFatal) {
    const std::string fits(63, 'A');
    ScrollBox* box = Box(400);
    box->AddLine(fits.c_str(), 0, 0, kTextAlignLeft, 0xFFFFFFFFu);
    EXPECT_EQ(std::string(box->lines[0].text), fits);
    const std::string longer(64, 'A');
    ExpectFatalRun([&] { box->AddLine(longer.c_str(), 0, 0, kTextAlignLeft, 0xFFFFFFFFu); },
                   "string: failed to copy string '" + longer + "' (64 < 64)");
}

TEST_F(ScrollBoxTest, AMenuMakesItThroughTheRegisteredFactory) {
    MenuFileDef def;
    def.widgets.push_back(WidgetOf(kWidgetGroup, "root", -1));
    MenuWidgetDef text = WidgetOf(kWidgetCustom, "statisticsText", 0);
    text.className = "ScrollBox";
    text.width = 900;
    text.height = 400;
    def.widgets.push_back(text);
    const std::string bytes = MenuBytes(def);
    InitMenuSystem();
    RegisterCustomWidget("ScrollBox", CreateScrollBox);
    MenuResource* resource = LoadMenuBytes(bytes);
    {
        Menu menu(resource);
        auto* box = dynamic_cast<ScrollBox*>(menu.FindWidget("statisticsText"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->parent, menu.GetRoot());
        EXPECT_EQ(std::string(box->className), "ScrollBox");
        EXPECT_EQ(box->size[1], 400.0f);
        EXPECT_EQ(box->font, m_default);
        box->AddLine("A", 0, 1000, kTextAlignLeft, 0xFFFFFFFFu);
        EXPECT_EQ(box->GetMaxScroll(), 620.0f);
    }
    resource->Release();
    ShutdownMenuSystem();
}

}  // namespace
