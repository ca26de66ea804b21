// The unlock tables as data, read both ways.

#include <gtest/gtest.h>

#include "game/levels/CharacterUnlocks.h"

namespace {

// One row of the unlock table. The same type also serves the lookups that must fail, with -1 as
// the unlock id.
struct CostumeRow {
    int character;
    int costume;
    int unlockId;
};

// Character by character, costume 1 first.
constexpr CostumeRow kCostumes[] = {
    {0, 1, 0},  {0, 2, 5},  {0, 3, 13}, {0, 4, 10}, {0, 5, 18}, {0, 6, 21}, {0, 7, 27}, {0, 8, 39},
    {1, 1, 4},  {1, 2, 1},  {1, 3, 14}, {1, 4, 11}, {1, 5, 19}, {1, 6, 25}, {1, 7, 33}, {2, 1, 3},
    {2, 2, 6},  {2, 3, 12}, {2, 4, 26}, {2, 5, 37}, {3, 1, 2},  {3, 2, 9},  {3, 3, 17}, {3, 4, 24},
    {3, 5, 38}, {4, 1, 7},  {4, 2, 23}, {4, 3, 15}, {4, 4, 30}, {4, 5, 34}, {6, 1, 8},  {6, 2, 20},
    {6, 3, 16}, {6, 4, 28}, {6, 5, 32}, {7, 1, 22}, {7, 2, 31}, {7, 3, 29}, {7, 4, 35}, {7, 5, 36},
};

// The 40 rows use the ids 0 to 39 once each, so the two directions can be exact inverses.
TEST(CharacterUnlocks, EveryCostumeUnlockReadsBothWays) {
    for (const CostumeRow& row : kCostumes) {
        // Starting at -1, which no row holds, shows up a lookup that returns true without writing.
        int character = -1, costume = -1;
        ASSERT_TRUE(GetCostumeForUnlock(row.unlockId, &character, &costume)) << "id " << row.unlockId;
        EXPECT_EQ(character, row.character) << "id " << row.unlockId;
        EXPECT_EQ(costume, row.costume) << "id " << row.unlockId;
        EXPECT_EQ(GetUnlockForCostume(row.character, row.costume), row.unlockId) << row.character << "/" << row.costume;
    }
}

TEST(CharacterUnlocks, IdsAndCostumesOutsideTheTableFindNothing) {
    // 40 is the first id past the table.
    for (int id : {-1, 40, 1000}) {
        // Values that no row uses, so a failed lookup that writes to its outputs is noticed.
        int character = 77, costume = 88;
        EXPECT_FALSE(GetCostumeForUnlock(id, &character, &costume)) << id;
        EXPECT_EQ(character, 77);
        EXPECT_EQ(costume, 88);
    }
    // Costume 0 has no unlock, 9 and 8 lie just past the last costumes of characters 0 and 1, and
    // character 5 has no rows at all.
    const CostumeRow outside[] = {{0, 0, -1}, {3, 0, -1}, {0, 9, -1}, {1, 8, -1}, {5, 1, -1}, {8, 1, -1}, {-1, 1, -1}};
    for (const CostumeRow& row : outside)
        EXPECT_EQ(GetUnlockForCostume(row.character, row.costume), -1) << row.character << "/" << row.costume;
}

TEST(CharacterUnlocks, OneLevelOfEachMainWorldUnlocksACharacter) {
    struct LevelRow {
        int world;
        int level;
        int character;  // -1: none
    };
    // Levels 14 and 16 beside the right one in world 0 give nothing, nor does level 15 in another
    // world.
    const LevelRow rows[] = {
        {0, 15, 2},  {1, 5, 3},   {2, 14, 4},  {3, 6, 6},   {4, 9, 7},    {0, 14, -1},
        {0, 16, -1}, {1, 15, -1}, {5, 15, -1}, {4, 19, -1}, {-1, 15, -1},
    };
    for (const LevelRow& row : rows) {
        // 99 must survive a lookup that finds nothing.
        int character = 99;
        EXPECT_EQ(GetCharacterUnlockedByLevel(row.world, row.level, &character), row.character >= 0)
            << row.world << "/" << row.level;
        EXPECT_EQ(character, row.character >= 0 ? row.character : 99) << row.world << "/" << row.level;
    }
}

}  // namespace
