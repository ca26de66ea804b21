// The save game's accessors of worlds, levels, their results, the sums over
// them and the settings.

#include <gtest/gtest.h>

#include <string>

#include "game/save/SaveGame.h"
#include "tests/game/save/SaveFixture.h"

namespace {

using SaveGameAccessors = SaveFixture;

// Reaches into the image directly, past the accessors under test, to set up values for them. The
// indices are not checked: w must be below 10, l below 20 and d below 4.
SaveLevelResult& Result(int w, int l, int d) { return SaveGame::GetData()->worlds[w].levels[l].results[d]; }

}  // namespace

// Compares addresses rather than values: the accessors must hand out the image's own records, so
// that a write through the pointer is a write to the save. Several of the indices are the last
// valid ones.
TEST_F(SaveGameAccessors, RecordsAreThoseOfTheImage) {
    SaveGameData* data = SaveGame::GetData();
    EXPECT_EQ(SaveGame::GetWorldRecord(6), &data->worlds[6]);
    EXPECT_EQ(SaveGame::GetLevelRecord(9, 19), &data->worlds[9].levels[19]);
    EXPECT_EQ(SaveGame::GetLevelResult(2, 3, 3), &data->worlds[2].levels[3].results[3]);
    EXPECT_EQ(SaveGame::GetCharacterRecord(19), &data->characters[19]);
    EXPECT_EQ(SaveGame::GetStatistics(), &data->statistics);
    // A negative difficulty is the current one.
    SaveGame::SetDifficulty(2);
    EXPECT_EQ(SaveGame::GetLevelResult(2, 3, -1), &data->worlds[2].levels[3].results[2]);
}

// Covers a fresh image first: world 0 and its first level are open, the next ones are not.
// Unlocking works on the one entry named, so world 4 opens without the worlds before it, and level
// 19 of world 5 without its world.
TEST_F(SaveGameAccessors, WorldAndLevelFlags) {
    EXPECT_TRUE(SaveGame::IsWorldUnlocked(0));
    EXPECT_FALSE(SaveGame::IsWorldUnlocked(1));
    SaveGame::UnlockWorld(4);
    EXPECT_TRUE(SaveGame::IsWorldUnlocked(4));
    EXPECT_EQ(SaveGame::GetData()->worlds[4].unlocked, 1);

    EXPECT_FALSE(SaveGame::IsWorldFlagSet(2));
    SaveGame::SetWorldFlag(2);
    EXPECT_TRUE(SaveGame::IsWorldFlagSet(2));

    EXPECT_TRUE(SaveGame::IsLevelUnlocked(0, 0));
    EXPECT_FALSE(SaveGame::IsLevelUnlocked(0, 1));
    SaveGame::UnlockLevel(5, 19);
    EXPECT_TRUE(SaveGame::IsLevelUnlocked(5, 19));

    // The intro flag stores what it is given, both ways.
    SaveGame::SetIntroSeen(1, 2, true);
    EXPECT_TRUE(SaveGame::IsIntroSeen(1, 2));
    SaveGame::SetIntroSeen(1, 2, false);
    EXPECT_FALSE(SaveGame::IsIntroSeen(1, 2));

    // Any non-zero byte a save holds counts as set, and unlocking leaves it.
    SaveGame::GetData()->worlds[3].unlocked = 7;
    SaveGame::UnlockWorld(3);
    EXPECT_TRUE(SaveGame::IsWorldUnlocked(3));
    // The stored 7 has to survive. An unlock that wrote 1 every time would pass the check above
    // but change the loaded save.
    EXPECT_EQ(SaveGame::GetData()->worlds[3].unlocked, 7);
}

TEST_F(SaveGameAccessors, CompletionByDifficulty) {
    // Result 3 can be marked and read back by its index, yet it does not make the level completed
    // as a whole.
    SaveGame::MarkLevelCompleted(1, 4, 3);
    EXPECT_TRUE(SaveGame::IsLevelCompletedAt(1, 4, 3));
    // The fourth result is not one of the played difficulties.
    EXPECT_FALSE(SaveGame::IsLevelCompleted(1, 4));
    // Any one of difficulties 0 to 2 is enough. The reset in each round keeps the previous
    // difficulty from answering for this one.
    for (int d = 0; d < 3; ++d) {
        ResetSaveGameData(*SaveGame::GetData());
        SaveGame::MarkLevelCompleted(1, 4, d);
        EXPECT_TRUE(SaveGame::IsLevelCompleted(1, 4)) << d;
        EXPECT_FALSE(SaveGame::IsLevelCompleted(1, 5)) << d;
    }

    ResetSaveGameData(*SaveGame::GetData());
    SaveGame::SetDifficulty(0);
    // The -1 is resolved when the call is made, so the mark lands in result 0 and stays there.
    // Switching to difficulty 2 afterwards asks about another result, which is still empty.
    SaveGame::MarkLevelCompleted(2, 9, -1);
    EXPECT_TRUE(SaveGame::IsLevelCompletedAt(2, 9, 0));
    EXPECT_TRUE(SaveGame::IsLevelCompletedAtCurrentDifficulty(2, 9));
    SaveGame::SetDifficulty(2);
    EXPECT_FALSE(SaveGame::IsLevelCompletedAtCurrentDifficulty(2, 9));
}

// The limits are 10 worlds, 20 levels, 4 results, 20 characters, 32 costumes, 128 treasures and 90
// rewards. Most of the indices used are the first one past the end, where an off-by-one check
// would fail, and some are -1.
TEST_F(SaveGameAccessors, IndicesOutsideTheImageReadAsNothingAndWriteNothing) {
    // Comparing the whole serialized image catches a stray write anywhere, not just in the record
    // that was named.
    const std::string before = ImageBytes();
    EXPECT_EQ(SaveGame::GetWorldRecord(-1), nullptr);
    EXPECT_EQ(SaveGame::GetWorldRecord(10), nullptr);
    EXPECT_EQ(SaveGame::GetLevelRecord(0, 20), nullptr);
    EXPECT_EQ(SaveGame::GetLevelRecord(0, -1), nullptr);
    EXPECT_EQ(SaveGame::GetLevelResult(0, 0, 4), nullptr);
    EXPECT_EQ(SaveGame::GetCharacterRecord(20), nullptr);
    EXPECT_FALSE(SaveGame::IsWorldUnlocked(10));
    EXPECT_FALSE(SaveGame::IsLevelUnlocked(-1, 0));
    EXPECT_FALSE(SaveGame::IsTreasureFound(128));
    EXPECT_FALSE(SaveGame::IsRewardUnlocked(90));
    EXPECT_FALSE(SaveGame::IsCostumeFound(0, 32));
    // A sum over a world that does not exist is 0, so callers get a number without checking the
    // index.
    EXPECT_EQ(SaveGame::GetWorldBestScore(10), 0u);
    SaveGame::UnlockWorld(10);
    SaveGame::SetWorldFlag(-1);
    SaveGame::UnlockLevel(0, 20);
    SaveGame::SetIntroSeen(10, 0, true);
    SaveGame::MarkLevelCompleted(0, 0, 4);
    SaveGame::UnlockCharacter(20);
    SaveGame::MarkCostumeFound(0, 32);
    SaveGame::UnlockCostume(-1, 1);
    SaveGame::MarkTreasureFound(128);
    SaveGame::UnlockReward(90);
    SaveGame::UnlockReward(-1);
    EXPECT_EQ(ImageBytes(), before);

    // A current difficulty above 3, as a save file may hold one, names no result.
    SaveGame::SetDifficulty(200);
    // Taken again because storing the difficulty 200 has itself changed the image. From here -1
    // stands for 200, which the accessors must treat like any other index outside the results.
    const std::string high = ImageBytes();
    EXPECT_EQ(SaveGame::GetLevelResult(0, 0, -1), nullptr);
    SaveGame::MarkLevelCompleted(0, 0, -1);
    EXPECT_FALSE(SaveGame::IsLevelCompletedAtCurrentDifficulty(0, 0));
    EXPECT_EQ(ImageBytes(), high);
}

TEST_F(SaveGameAccessors, SpecialLevelsAndTreasureFlags) {
    // The special levels of worlds 0 to 4 are 10, 14, 17, 15 and 15.
    const int special[5] = {10, 14, 17, 15, 15};
    for (int w = 0; w < 5; ++w) {
        SCOPED_TRACE(w);
        // Two near misses come first: the level after the special one, and the special level in
        // result 3. Neither may count.
        SaveGame::MarkLevelCompleted(w, special[w] + 1, 0);
        SaveGame::MarkLevelCompleted(w, special[w], 3);
        EXPECT_FALSE(SaveGame::IsWorldSpecialLevelCompleted(w));
        // The remainder spreads difficulties 0, 1, 2, 0 and 1 over the five worlds, so each played
        // difficulty is tried.
        SaveGame::MarkLevelCompleted(w, special[w], w % 3);
        EXPECT_TRUE(SaveGame::IsWorldSpecialLevelCompleted(w));
    }
    // The retro worlds have none.
    for (int l = 0; l < 20; ++l) SaveGame::MarkLevelCompleted(5, l, 0);
    EXPECT_FALSE(SaveGame::IsWorldSpecialLevelCompleted(5));
    EXPECT_FALSE(SaveGame::IsWorldSpecialLevelCompleted(-1));

    EXPECT_FALSE(SaveGame::IsLevelFlaggedAnyDifficulty(3, 3));
    // Result 3 counts here, unlike in the check for a completed level.
    Result(3, 3, 3).treasureFound = 1;
    EXPECT_TRUE(SaveGame::IsLevelFlaggedAnyDifficulty(3, 3));
}

TEST_F(SaveGameAccessors, BestGoldSums) {
    Result(0, 0, 1).bestGold = 30;
    Result(0, 0, 3).bestGold = 32;
    Result(0, 1, 0).bestGold = 10;
    // Retro levels count difficulty 0 only.
    Result(5, 0, 0).bestGold = 5;
    Result(5, 0, 2).bestGold = 50;
    Result(6, 19, 0).bestGold = 7;
    // World 7 is not one of the game's.
    Result(7, 0, 0).bestGold = 99;
    // A level gives its best result, not the sum of them: 32 rather than 62. With the 10 of level
    // 1 the world comes to 42.
    EXPECT_EQ(SaveGame::GetLevelBestGold(0, 0), 32);
    EXPECT_EQ(SaveGame::GetLevelBestGold(5, 0), 5);
    EXPECT_EQ(SaveGame::GetWorldBestGold(0), 42);
    EXPECT_EQ(SaveGame::GetWorldBestGold(5), 5);
    // The 50 at difficulty 2 of world 5 and the 99 of world 7 must both be missing, which leaves
    // 54.
    EXPECT_EQ(SaveGame::GetTotalBestGold(), 42 + 5 + 7);
}

TEST_F(SaveGameAccessors, BestScoreSums) {
    Result(1, 0, 0).bestScore = 100;
    Result(1, 0, 3).bestScore = 300;
    Result(1, 5, 2).bestScore = 50;
    // The world sum takes the best of four results in a retro world too; the
    // total takes difficulty 0 there.
    Result(5, 2, 0).bestScore = 1000;
    Result(5, 2, 1).bestScore = 4000;
    Result(6, 0, 0).bestScore = 20;
    // The best of level 0 is 300 and that of level 5 is 50, so the world has 350.
    EXPECT_EQ(SaveGame::GetWorldBestScore(1), 350u);
    EXPECT_EQ(SaveGame::GetWorldBestScore(5), 4000u);
    // The total is therefore not the sum of the world sums: world 5 adds 1000 here, not the 4000
    // checked above.
    EXPECT_EQ(SaveGame::GetTotalBestScore(), 350u + 1000u + 20u);
    // The sums wrap at 32 bits.
    Result(2, 0, 0).bestScore = 0xFFFFFFF0u;
    // 0xFFFFFFF0 is 16 short of a full turn of 32 bits, so adding it takes 16 away and the total
    // falls from 1370 to 1354.
    EXPECT_EQ(SaveGame::GetTotalBestScore(), 350u + 1000u + 20u - 16u);
    Result(2, 1, 0).bestScore = 0x20u;
    // 0xFFFFFFF0 + 0x20 passes the top and leaves 0x10.
    EXPECT_EQ(SaveGame::GetWorldBestScore(2), 0x10u);
}

TEST_F(SaveGameAccessors, CountsOfPerfectsAndRetroCompletions) {
    Result(0, 0, 0).perfect = 1;
    Result(0, 0, 3).perfect = 1;
    Result(4, 19, 2).perfect = 2;
    Result(5, 0, 0).perfect = 1;  // retro worlds are not counted
    // Each result counts by itself, so level 0 of world 0 gives two, result 3 included. A stored 2
    // counts once, as any non-zero byte does, which makes three.
    EXPECT_EQ(SaveGame::CountPerfects(), 3);

    // World 5 levels 0 to 18, world 6 levels 0 to 5, difficulty 0 only.
    for (int l = 0; l < 20; ++l) {
        SaveGame::MarkLevelCompleted(5, l, 0);
        SaveGame::MarkLevelCompleted(6, l, 0);
    }
    // 19 levels of world 5 and 6 of world 6 make 25, although 40 were completed.
    EXPECT_EQ(SaveGame::CountRetroLevelsCompleted(), 25);
    ResetSaveGameData(*SaveGame::GetData());
    // The first level past each range and a counted level at the wrong difficulty, none of which
    // may count. Level 5 of world 6 below is the last one inside its range.
    SaveGame::MarkLevelCompleted(5, 19, 0);
    SaveGame::MarkLevelCompleted(6, 6, 0);
    SaveGame::MarkLevelCompleted(5, 0, 1);
    EXPECT_EQ(SaveGame::CountRetroLevelsCompleted(), 0);
    SaveGame::MarkLevelCompleted(6, 5, 0);
    EXPECT_EQ(SaveGame::CountRetroLevelsCompleted(), 1);
}

// The setters neither clamp nor reject: a volume of 1.5 or -0.25 comes back unchanged, so whoever
// uses these values has to bring them into range.
TEST_F(SaveGameAccessors, SettingsAreStoredAsGiven) {
    SaveGame::SetDifficulty(0);
    SaveGame::SetMusicVolume(1.5f);
    SaveGame::SetSfxVolume(-0.25f);
    SaveGame::SetDisplayCalibration(0.0f);
    SaveGame::SetBrightness(3.0f);
    SaveGame::SetSelectedCharacter(9, 4);
    EXPECT_EQ(SaveGame::GetDifficulty(), 0);
    EXPECT_EQ(SaveGame::GetMusicVolume(), 1.5f);
    EXPECT_EQ(SaveGame::GetSfxVolume(), -0.25f);
    EXPECT_EQ(SaveGame::GetDisplayCalibration(), 0.0f);
    EXPECT_EQ(SaveGame::GetBrightness(), 3.0f);
    // Both start at 0 and the stored values are not 0, so the checks fail if the call leaves
    // either one unwritten.
    uint32_t character = 0;
    uint32_t costume = 0;
    SaveGame::GetSelectedCharacter(&character, &costume);
    EXPECT_EQ(character, 9u);
    EXPECT_EQ(costume, 4u);
    const SaveGameData* data = SaveGame::GetData();
    EXPECT_EQ(data->difficulty, 0);
    EXPECT_EQ(data->character, 9u);
    EXPECT_EQ(data->costume, 4u);
}
