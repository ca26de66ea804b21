/*
 * Checks the fixed data of the game's worlds and levels: the seven worlds CreateWorlds builds, the
 * twenty level rows of each main world, the links from main levels to retro levels, and the lookup
 * of a world's special level. The first test creates and destroys the worlds and changes the
 * global current world; the others only read tables and need no setup. Much of the checking is
 * cross-checking, where flags, lookup functions and neighbouring rows must agree with each other.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "game/levels/CharacterUnlocks.h"
#include "game/levels/LevelTable.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/tuning/TuningValues.h"

namespace {

TEST(WorldTableTest, SevenWorldsWithTheirNamesFoldersAndBackgrounds) {
    // The tuning value is changed only while the worlds are made and restored straight afterwards.
    // A world that read it later would not report 150.
    const float savedBpm = Tuning::TimingLevelBpm;
    Tuning::TimingLevelBpm = 150.0f;
    // Selected beforehand to show that CreateWorlds resets the selection to -1, so a current world
    // must be chosen after creating them.
    SetCurrentWorldIndex(3);
    CreateWorlds();
    Tuning::TimingLevelBpm = savedBpm;
    EXPECT_EQ(GetCurrentWorldIndex(), -1);
    EXPECT_EQ(GetCurrentWorld(), nullptr);
    EXPECT_EQ(GetCurrentLevelIndex(), -1);

    // The folder is not simply the index plus one: worlds 3 and 4 use folders 5 and 4. A null
    // background means the world has none in this table.
    const struct {
        const char* name;
        bool retro;
        int folder;
        const char* background;
    } rows[] = {
        {"The Sky", false, 1, "Models/Level1/cloud_bg.qzscn"},
        {"Waters", false, 2, nullptr},
        {"Super-Nature", false, 3, nullptr},
        {"Cyber", false, 5, nullptr},
        {"Gears", false, 4, "Models/Level4/techno_bg.qzscn"},
        {"Retro", true, 6, "Models/Level6/retroBack.qzscn"},
        {"Retro2", true, 7, "Models/Level6/retroBack.qzscn"},
    };
    for (int i = 0; i < 7; ++i) {
        const World* world = GetWorld(i);
        ASSERT_NE(world, nullptr) << i;
        EXPECT_EQ(world->GetIndex(), i);
        EXPECT_STREQ(world->GetName(), rows[i].name);
        EXPECT_EQ(world->IsRetro(), rows[i].retro) << i;
        EXPECT_EQ(world->GetBeatsPerMinute(), 150.0f) << "the tuning when the worlds were made";
        EXPECT_EQ(world->GetLevelIndex(), 0) << i;
        EXPECT_EQ(world->GetChallenge(), nullptr) << i;
        EXPECT_EQ(GetWorldLevelFolder(i), rows[i].folder) << i;
        if (rows[i].background == nullptr) {
            EXPECT_EQ(GetWorldBackgroundScene(i), nullptr) << i;
        } else {
            EXPECT_STREQ(GetWorldBackgroundScene(i), rows[i].background) << i;
        }
    }
    // An index outside 0 to 6 gives null or folder 0, a number that no world uses.
    for (int bad : {-1, 7, 100}) {
        EXPECT_EQ(GetWorld(bad), nullptr) << bad;
        EXPECT_EQ(GetWorldBackgroundScene(bad), nullptr) << bad;
        EXPECT_EQ(GetWorldLevelFolder(bad), 0) << bad;
    }

    // The current level is the current world's own.
    SetCurrentWorldIndex(4);
    EXPECT_EQ(GetCurrentWorld(), GetWorld(4));
    // Writes through to world 4, the current one. World 2 keeps its own index, which is still 0
    // when it is selected below.
    SetCurrentLevelIndex(12);
    EXPECT_EQ(GetWorld(4)->GetLevelIndex(), 12);
    SetCurrentWorldIndex(2);
    EXPECT_EQ(GetCurrentLevelIndex(), 0);
    SetCurrentWorldIndex(-1);
    // With no current world there is nowhere to store the level, so the call is ignored and
    // reading gives -1.
    SetCurrentLevelIndex(5);
    EXPECT_EQ(GetCurrentLevelIndex(), -1);

    DestroyWorlds();
    EXPECT_EQ(GetWorld(0), nullptr);
}

// Covers the five main worlds only; the retro worlds appear below just as input that the lookups
// answer with false.
TEST(WorldTableTest, EachRowIsItsOwnLevelAndEachWorldHasItsGoldSpecialLevelAndCharacterLevel) {
    for (int w = 0; w < 5; ++w) {
        int gold = 0;
        int specials = 0;
        int characterLevels = 0;
        for (int l = 0; l < 20; ++l) {
            const LevelInfo& row = GetLevelInfo(w, l);
            const std::string where = std::to_string(w) + "." + std::to_string(l);
            EXPECT_EQ(row.world, w) << where;
            EXPECT_EQ(row.level, l) << where;
            // An assertion that stops the test, because the next line reads through the pointer.
            ASSERT_NE(row.name, nullptr) << where;
            EXPECT_NE(row.name[0], '\0') << where;
            EXPECT_GE(row.goldRequired, 0) << where;
            // A world holds 800 gold in all, checked after the loop, so a level asking for more
            // could never be opened.
            EXPECT_LE(row.goldRequired, 800) << where;
            gold += row.gold;
            if (l == 19) {
                EXPECT_EQ(row.gold, 0) << "no gold on the boss level " << where;
            }
            if ((row.flags & kLevelFlagSpecial) != 0) ++specials;

            // The character flag marks exactly the character table's levels.
            int character = -1;
            // The flag in the row, this lookup and LevelUnlocksCharacter must agree on every
            // level, including those that unlock nobody.
            const bool unlocks = GetCharacterUnlockedByLevel(w, l, &character);
            EXPECT_EQ((row.flags & kLevelFlagUnlocksCharacter) != 0, unlocks) << where;
            EXPECT_EQ(LevelUnlocksCharacter(w, l), unlocks) << where;
            if (unlocks) {
                ++characterLevels;
                EXPECT_EQ(character, GetWorldInfo(w).character) << where;
            }

            // A move on the level map leads to a level of the world, and the
            // opposite move leads back.
            const int32_t LevelInfo::*const moves[4] = {&LevelInfo::up, &LevelInfo::down, &LevelInfo::left,
                                                        &LevelInfo::right};
            // The moves are stored in opposite pairs, so m ^ 1 gives the reverse one: 0 (up) and 1
            // (down) swap, as do 2 (left) and 3 (right). If up from level 3 leads to 4, down from
            // 4 must lead to 3.
            for (int m = 0; m < 4; ++m) {
                const int next = row.*moves[m];
                // -1 means there is no move in that direction.
                if (next == -1) continue;
                // Fatal checks, since next is used as a table index right after them.
                ASSERT_GE(next, 0) << where;
                ASSERT_LT(next, 20) << where;
                EXPECT_EQ(GetLevelInfo(w, next).*moves[m ^ 1], l) << where << " move " << m;
            }
            EXPECT_EQ(LevelHasKeyIcon(w, l), (row.flags & kLevelFlagKeyIcon) != 0) << where;
        }
        EXPECT_EQ(gold, 800) << "world " << w;
        EXPECT_EQ(specials, 1) << "world " << w;
        EXPECT_EQ(characterLevels, 1) << "world " << w;
        EXPECT_EQ(GetWorldInfo(w).index, w);
    }
    EXPECT_STREQ(GetWorldInfo(0).fullName, "The Welkin Wonderland");
    EXPECT_STREQ(GetWorldInfo(0).characterElement, "hiddenSorrel");
    EXPECT_STREQ(GetWorldInfo(4).fullName, "The ORB.TIDE");
    int character = -1;
    // A retro world, a negative world and a level of 20 are all answered with false rather than
    // read from the table.
    EXPECT_FALSE(GetCharacterUnlockedByLevel(5, 15, &character));
    EXPECT_FALSE(LevelUnlocksCharacter(-1, 0));
    EXPECT_FALSE(LevelHasKeyIcon(5, 3));
    EXPECT_FALSE(LevelHasKeyIcon(0, 20));
}

// Gathers the links of all 100 main levels and compares them with the exact set expected, so that
// a missing, extra or repeated link fails.
TEST(WorldTableTest, RetroLinksReachEachRetroLevelOnce) {
    // The retro levels the save counts: 0 to 18 of world 5 and 0 to 5 of world 6.
    std::set<std::pair<int, int>> reached;
    for (int w = 0; w < 5; ++w) {
        for (int l = 0; l < 20; ++l) {
            const LevelInfo& row = GetLevelInfo(w, l);
            // -1 marks a level without a link, and then both halves of the link must be -1.
            if (row.retroWorld == -1) {
                EXPECT_EQ(row.retroLevel, -1) << w << "." << l;
                continue;
            }
            EXPECT_TRUE(IsRetroLevel(row.retroWorld, row.retroLevel)) << w << "." << l;
            // insert reports false in second when the pair is already there, which is how two
            // levels sharing one retro level are caught.
            EXPECT_TRUE(reached.insert({row.retroWorld, row.retroLevel}).second) << w << "." << l;
        }
    }
    std::set<std::pair<int, int>> expected;
    for (int l = 0; l <= 18; ++l) expected.insert({5, l});
    for (int l = 0; l <= 5; ++l) expected.insert({6, l});
    EXPECT_EQ(reached, expected);

    // IsRetroLevel accepts levels 0 to 19 of worlds 5 and 6, a wider range than the 25 linked
    // ones: 6-19 is valid although nothing links to it.
    for (const auto& c : {std::make_pair(5, 0), std::make_pair(6, 19)}) EXPECT_TRUE(IsRetroLevel(c.first, c.second));
    for (const auto& c : {std::make_pair(4, 0), std::make_pair(5, 20), std::make_pair(6, -1), std::make_pair(7, 0)})
        EXPECT_FALSE(IsRetroLevel(c.first, c.second)) << c.first << "." << c.second;
}

TEST(WorldTableTest, TheSpecialLevelOfAMainWorldAndNoneForARetroWorld) {
    const LevelInfo* sky = FindWorldSpecialLevel(0);
    ASSERT_NE(sky, nullptr);
    // Compares addresses: the lookup returns the table's own row, not a copy.
    EXPECT_EQ(sky, &GetLevelInfo(0, 10));
    EXPECT_STREQ(sky->name, "The Gusty Bellows");
    // Indexed by world. Every main world has exactly one special level, so the lookup has a single
    // possible answer.
    const int specialLevels[5] = {10, 14, 17, 15, 15};
    for (int w = 0; w < 5; ++w) {
        ASSERT_NE(FindWorldSpecialLevel(w), nullptr) << w;
        EXPECT_EQ(FindWorldSpecialLevel(w)->level, specialLevels[w]) << w;
    }
    for (int w : {-1, 5, 6, 7}) EXPECT_EQ(FindWorldSpecialLevel(w), nullptr) << w;
}

}  // namespace
