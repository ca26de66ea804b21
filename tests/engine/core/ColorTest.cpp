/*
 * Checks a colour of four int channels whose constructor and operators clamp results to 0..255,
 * while its setters store what they are given. Arithmetic works channel by channel on the raw
 * values, alpha included, with no scaling by 255. Most cases are tables of a computed colour and
 * its expected channels, compared through one helper that prints both on a mismatch.
 */
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "engine/core/Color.h"

namespace {

// The channels are int like the getters' results, so a value outside 0..255 shows as a mismatch
// instead of wrapping into a byte.
struct Channels {
    int r, g, b, a;
};

::testing::AssertionResult Holds(const Color& c, Channels e) {
    if (c.GetRed() == e.r && c.GetGreen() == e.g && c.GetBlue() == e.b && c.GetAlpha() == e.a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "holds (" << c.GetRed() << ", " << c.GetGreen() << ", " << c.GetBlue()
                                         << ", " << c.GetAlpha() << "), expected (" << e.r << ", " << e.g << ", " << e.b
                                         << ", " << e.a << ")";
}

TEST(Color, ConstructionAndNamedColours) {
    EXPECT_EQ(Color::GetMinValue(), 0);
    EXPECT_EQ(Color::GetMaxValue(), 255);
    struct Case {
        const char* name;
        Color color;
        Channels expected;
    } cases[] = {
        {"default", Color(), {0, 0, 0, 255}},
        {"clamped", Color(300, -5, 128, 255), {255, 0, 128, 255}},
        {"extremes clamped", Color(INT_MIN, INT_MAX, 0, -1), {0, 255, 0, 0}},
        {"from bytes", Color::FromBytes(1, 2, 254, 0), {1, 2, 254, 0}},
        {"black", Color::Black(), {0, 0, 0, 255}},
        {"white", Color::White(), {255, 255, 255, 255}},
        {"grey", Color::Grey(), {128, 128, 128, 255}},
        {"red", Color::Red(), {255, 0, 0, 255}},
        {"green", Color::Green(), {0, 255, 0, 255}},
        {"blue", Color::Blue(), {0, 0, 255, 255}},
        {"cyan", Color::Cyan(), {0, 255, 255, 255}},
        {"magenta", Color::Magenta(), {255, 0, 255, 255}},
        {"yellow", Color::Yellow(), {255, 255, 0, 255}},
    };
    for (const Case& c : cases) EXPECT_TRUE(Holds(c.color, c.expected)) << c.name;
}

TEST(Color, ArithmeticClampsEveryResult) {
    struct Case {
        const char* name;
        Color result;
        Channels expected;
    } cases[] = {
        {"sum capped", Color(200, 10, 0, 255) + Color(100, 20, 0, 1), {255, 30, 0, 255}},
        {"grey minus white", Color::Grey() - Color::White(), {0, 0, 0, 0}},
        {"product capped", Color(2, 20, 0, 255) * Color(3, 20, 7, 1), {6, 255, 0, 255}},
        {"quotient toward zero", Color(200, 100, 50, 255) / Color(2, 3, 7, 255), {100, 33, 7, 1}},
        // A zero divisor channel saturates instead of trapping.
        {"division by zero channels", Color(200, 0, 50, 255) / Color(0, 0, 5, 0), {255, 0, 10, 255}},
    };
    // Alpha takes part too: grey minus white gives 255 - 255 = 0. Products are not normalised, so
    // 20 * 20 = 400 is capped at 255. Dividing by zero gives 255 for 200 / 0 but 0 for 0 / 0.
    for (const Case& c : cases) EXPECT_TRUE(Holds(c.result, c.expected)) << c.name;

    Color compound(10, 20, 30, 40);
    EXPECT_EQ(&(compound += Color(5, 5, 5, 5)), &compound);
    EXPECT_TRUE(Holds(compound, {15, 25, 35, 45}));
    compound -= Color(20, 5, 5, 5);
    EXPECT_TRUE(Holds(compound, {0, 20, 30, 40}));
    compound *= Color(2, 2, 2, 10);
    EXPECT_TRUE(Holds(compound, {0, 40, 60, 255}));
    // From (0, 40, 60, 255): 40 / 3 truncates to 13, 60 / 0 saturates to 255, and 255 / 2
    // truncates to 127.
    compound /= Color(1, 3, 0, 2);
    EXPECT_TRUE(Holds(compound, {0, 13, 255, 127}));
}

TEST(Color, SettersStoreUnclampedUntilTheNextOperation) {
    Color c = Color::Black();
    c.SetAlpha(400);
    c.SetRed(-7);
    EXPECT_EQ(c.GetAlpha(), 400);
    EXPECT_EQ(c.GetRed(), -7);
    // Adding zeros changes no channel by itself; it only makes the operator clamp the stored -7
    // and 400.
    c += Color(0, 0, 0, 0);
    EXPECT_TRUE(Holds(c, {0, 0, 0, 255}));

    // Stored extremes do not overflow the arithmetic.
    Color big;
    // These values need arithmetic wider than 32 bits: INT_MAX + 255, INT_MIN * INT_MIN and
    // INT_MIN / -1 all leave the int range, and the last can trap on some processors.
    big.SetRed(INT_MAX);
    big.SetGreen(INT_MIN);
    big.SetBlue(INT_MIN);
    Color divisor(1, 1, 1, 1);
    divisor.SetBlue(-1);
    EXPECT_TRUE(Holds(big + Color::White(), {255, 0, 0, 255}));
    EXPECT_TRUE(Holds(big * big, {255, 255, 255, 255}));
    EXPECT_TRUE(Holds(big / divisor, {255, 0, 255, 255}));
}

TEST(Color, IncrementDecrementAndEquality) {
    Color c(10, 255, 0, 128);
    Color before = c++;
    EXPECT_TRUE(Holds(before, {10, 255, 0, 128}));
    EXPECT_TRUE(Holds(c, {11, 255, 1, 129}));
    EXPECT_TRUE(Holds(++c, {12, 255, 2, 130}));
    // Saturation makes the steps irreversible: green stayed at 255 through two increments, so one
    // decrement leaves 254, below where it began.
    before = c--;
    EXPECT_TRUE(Holds(before, {12, 255, 2, 130}));
    EXPECT_TRUE(Holds(c, {11, 254, 1, 129}));
    Color low(0, 1, 0, 0);
    EXPECT_TRUE(Holds(--low, {0, 0, 0, 0}));

    EXPECT_TRUE(Color(1, 2, 3, 4) == Color(1, 2, 3, 4));
    EXPECT_TRUE(Color(1, 2, 3, 4) != Color(1, 2, 3, 5));
    EXPECT_FALSE(Color(1, 2, 3, 4) != Color(1, 2, 3, 4));
}

}  // namespace
