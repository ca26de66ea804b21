// The per-step move of live beats and the collision view's colours.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "game/beats/BeatCollisionColors.h"
#include "game/beats/BeatMotion.h"
#include "tests/game/beats/BeatTestKit.h"

// A beat at (10, 5, 1) with its target straight below or beside it.
TEST_F(BeatTest, StepBeatMotionMovesByVelocityAndStopsVerticalMoversOnTheirTarget) {
    // A beat counts as a vertical mover while its vx is tiny and its vy is not zero: 0.0005 still
    // snaps onto the target and 0.002 does not, and the standing beat stays at y 5 though its
    // target is 0.01 away. Passing the target is not noticed: the long step goes to 5 - 30 * 0.1 =
    // 2, too far from 4.8 to snap. A snap takes the target's y and clears vx and vy, but leaves z
    // at 1 and vz at 4 instead of adding vz * dt.
    struct Case {
        const char* what;
        Vector4 velocity;
        Vector4 target;
        float dt;
        Vector4 position;
        Vector4 velocityAfter;
    } const cases[] = {
        {"falling, 0.05 above the target", Vector4(0, -3, 0, 0), Vector4(10, 4.95f, 0, 0), kStep,
         Vector4(10, 4.95f, 1, 0), Vector4()},
        {"falling, 0.2 above it", Vector4(0, -3, 0, 0), Vector4(10, 4.8f, 0, 0), kStep,
         Vector4(10, 5 - 3 * kStep, 1, 0), Vector4(0, -3, 0, 0)},
        {"rising onto it keeps vz", Vector4(0, 2, 4, 0), Vector4(10, 5.09f, 0, 0), kStep, Vector4(10, 5.09f, 1, 0),
         Vector4(0, 0, 4, 0)},
        {"vx 0.0005 counts as vertical", Vector4(0.0005f, 2, 0, 0), Vector4(10, 5.05f, 0, 0), kStep,
         Vector4(10, 5.05f, 1, 0), Vector4()},
        {"vx 0.002 never snaps", Vector4(0.002f, 2, 0, 0), Vector4(10, 5.05f, 0, 0), kStep,
         Vector4(10 + 0.002f * kStep, 5 + 2 * kStep, 1, 0), Vector4(0.002f, 2, 0, 0)},
        {"the target is beside it", Vector4(0, -3, 0, 0), Vector4(10.2f, 5, 0, 0), kStep,
         Vector4(10, 5 - 3 * kStep, 1, 0), Vector4(0, -3, 0, 0)},
        {"a long step carries it past", Vector4(0, -30, 0, 0), Vector4(10, 4.8f, 0, 0), 0.1f, Vector4(10, 2, 1, 0),
         Vector4(0, -30, 0, 0)},
        {"moving across", Vector4(-6, 3, 1.5f, 0), Vector4(10, 5, 0, 0), 0.5f, Vector4(7, 6.5f, 1.75f, 0),
         Vector4(-6, 3, 1.5f, 0)},
        {"dt 0 leaves it", Vector4(0, -3, 0, 0), Vector4(10, 4.5f, 0, 0), 0.0f, Vector4(10, 5, 1, 0),
         Vector4(0, -3, 0, 0)},
        {"dt 0 still snaps", Vector4(0, -3, 0, 0), Vector4(10, 4.95f, 0, 0), 0.0f, Vector4(10, 4.95f, 1, 0), Vector4()},
        {"standing", Vector4(), Vector4(10, 5.01f, 0, 0), kStep, Vector4(10, 5, 1, 0), Vector4()},
    };
    RecordingTemplate beats(2, UnitBeatArgs());
    for (const Case& c : cases) {
        BeatInstance* instance = Make(&beats, 10.0f, 5.0f);
        // Make takes x and y alone, so z is set here. The targets have z 0, so a snap that also
        // took the target's z would show.
        instance->SetPosition3(Vector4(10.0f, 5.0f, 1.0f, 0.0f), false);
        instance->SetVelocity3(c.velocity);
        instance->SetTarget(c.target);
        StepBeatMotion(instance, c.dt);
        Vector4 p = instance->GetPosition3();
        EXPECT_NEAR(p.x, c.position.x, 1e-5f) << c.what;
        EXPECT_NEAR(p.y, c.position.y, 1e-5f) << c.what;
        EXPECT_NEAR(p.z, c.position.z, 1e-5f) << c.what;
        // Unlike the position, the velocity is not computed by the step: its parts are either kept
        // or set to zero, so it needs no margin.
        EXPECT_EQ(instance->GetVelocity3(), c.velocityAfter) << c.what;
    }
}

// Colours hold alpha in the top byte and red in the lowest, so type 2's fill 0xFF804040 is opaque,
// with blue 0x80 and red and green 0x40.
TEST(BeatCollisionColors, EachTypeHasItsFillAndBorder) {
    // Keyed by colour, so types that share one are listed together. A type belongs in one row at
    // most, as the lookup below stops at its first match. Types in no row, such as 0 and 49,
    // expect the default fill.
    const std::map<uint32_t, std::vector<int>> fills = {
        {0xFF804040u, {2}},      {0xFF004040u, {3}},         {0xFFFF4040u, {4, 37}},     {0xFF00EE80u, {5}},
        {0xFF800080u, {6}},      {0x40404040u, {7, 16, 17}}, {0x40FFFFFFu, {8, 29, 30}}, {0x00000000u, {9}},
        {0x400000FFu, {10}},     {0xFF808000u, {11}},        {0x40FF0000u, {12}},        {0x40208020u, {14}},
        {0x40C4C4C4u, {15}},     {0xFF40A4C4u, {18}},        {0xFF0000FFu, {20}},        {0xFF400040u, {21}},
        {0xFF8080C4u, {22}},     {0xFF0000C4u, {23}},        {0xFFFF0000u, {24}},        {0xFF800000u, {25}},
        {0xFFC40000u, {26}},     {0xFF008000u, {27}},        {0xFFC4C4C4u, {31}},        {0x40000000u, {32}},
        {0x80FFFFFFu, {33}},     {0xFFFF8080u, {35}},        {0xFFFFC0C0u, {36}},        {0xFFFFE1DCu, {38}},
        {0xFF03DAFBu, {43, 50}}, {0xFF32A6FFu, {44, 51}},    {0xFFAAA635u, {45, 52}},    {0xFFA76CDCu, {46, 53}},
        {0xFF793536u, {47, 54}}, {0xFF606060u, {48, 55}},    {0xFF5AB4FFu, {95}},
    };
    // The two tables do not cover the same types: 3 has its own fill but the default border, and
    // 56 its own border but the default fill.
    const std::map<uint32_t, std::vector<int>> borders = {
        {0xFFFF0000u, {2, 4, 11}},
        {0xFF0000FFu, {6, 22, 23}},
        {0x40000000u, {7, 8, 15, 16, 29, 30}},
        {0x00000000u, {9}},
        {0x400000FFu, {10}},
        {0x40FF0000u, {12, 32}},
        {0x4000FF00u, {14}},
        {0x40FFFFFFu, {17}},
        {0xFF00FFFFu, {18}},
        {0xFFFF00FFu, {20, 24, 25, 26}},
        {0xFF800000u, {21}},
        {0xFFFFFF00u, {27, 31}},
        {0x80FFE1DCu, {33}},
        {0xFFFFFFFFu, {38}},
        {0xFF1B6972u, {50}},
        {0xFF255270u, {51}},
        {0xFF5A561Du, {52}},
        {0xFF4F3A61u, {53}},
        {0xFF592A26u, {54}},
        {0xFF808080u, {56}},
        {0xFFFFB45Au, {95}},
    };
    auto expected = [](const std::map<uint32_t, std::vector<int>>& table, int type, uint32_t fallback) {
        for (const auto& row : table)
            for (int listed : row.second)
                if (listed == type) return row.first;
        return fallback;
    };
    // The range runs past the listed types at both ends and through the gaps between them, so
    // types without a row are checked for the default too.
    for (int type = -1; type <= 100; ++type) {
        // 1 is neither in a table nor a default, so a getter that left its argument alone would
        // fail the comparison.
        uint32_t fill = 1;
        uint32_t border = 1;
        GetCollisionFillColor(fill, type);
        GetCollisionBorderColor(border, type);
        EXPECT_EQ(fill, expected(fills, type, 0xFFFFFFFFu)) << "fill of type " << type;
        EXPECT_EQ(border, expected(borders, type, 0xFF000000u)) << "border of type " << type;
    }
    uint32_t colour = 0;
    for (int type : {49, 56}) {
        GetCollisionFillColor(colour, type);
        EXPECT_EQ(colour, 0xFFFFFFFFu) << "type " << type << " takes the default fill";
    }
    // The colour still holds the white from the loop above, so the border getter has to write its
    // default for this check to pass.
    GetCollisionBorderColor(colour, 55);
    EXPECT_EQ(colour, 0xFF000000u) << "type 55 takes the default border";
}
