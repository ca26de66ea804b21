// The game's random source: one seed repeats the draws, and a test's own
// source replaces the built-in one until it is taken out again.

#include <gtest/gtest.h>

#include <vector>

#include "game/levels/GameRandom.h"

namespace {

int32_t NegativeOnes() { return -1; }
int32_t Sevens() { return 7; }

std::vector<int32_t> Draws(int count) {
    std::vector<int32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(GameRand());
    return draws;
}

}  // namespace

TEST(GameRandom, ASeedRepeatsTheDrawsAndAnInstalledSourceReplacesThem) {
    SeedGameRandom(1234);
    std::vector<int32_t> first = Draws(8);
    SeedGameRandom(1234);
    EXPECT_EQ(Draws(8), first);
    for (int32_t draw : first) EXPECT_GE(draw, 0);

    EXPECT_EQ(SetGameRandomSource(Sevens), nullptr);
    EXPECT_EQ(Draws(3), (std::vector<int32_t>{7, 7, 7}));
    EXPECT_EQ(SetGameRandomSource(NegativeOnes), &Sevens);
    EXPECT_EQ(GameRand(), 0x7FFFFFFF) << "a draw is never negative";
    // Seeding leaves an installed source alone and reaches the built-in one.
    SeedGameRandom(1234);
    EXPECT_EQ(GameRand(), 0x7FFFFFFF);
    SetGameRandomSource(nullptr);
    EXPECT_EQ(Draws(8), first);
}
