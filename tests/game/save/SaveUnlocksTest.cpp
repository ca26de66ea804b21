// Characters, costumes, treasures and rewards in the save game, and the
// rewards, popups and achievements that unlocking them grants.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/save/SaveGame.h"
#include "tests/game/save/SaveFixture.h"

namespace {

using SaveUnlocks = SaveFixture;

}  // namespace

TEST_F(SaveUnlocks, CharacterUnlockRule) {
    // With 14 characters in the list: outside the list locked; below 2 and
    // above 7 unlocked without their byte; 2 to 7 by their byte.
    struct Case {
        int character;
        bool fresh;
        bool afterUnlock;
    };
    const Case cases[] = {{-1, false, false}, {0, true, true},    {1, true, true},   {2, false, true},
                          {5, false, true},   {7, false, true},   {8, true, true},   {13, true, true},
                          {14, false, false}, {19, false, false}, {20, false, false}};
    SaveGameData* data = SaveGame::GetData();
    data->characters[1].unlocked = 0;  // character 1 needs no byte
    for (const Case& c : cases) EXPECT_EQ(SaveGame::IsCharacterUnlocked(c.character), c.fresh) << c.character;
    for (const Case& c : cases) SaveGame::UnlockCharacter(c.character);
    for (const Case& c : cases) EXPECT_EQ(SaveGame::IsCharacterUnlocked(c.character), c.afterUnlock) << c.character;
    // Unlocking writes the byte even where the rule does not need it, up to the image's 20 records.
    EXPECT_EQ(data->characters[8].unlocked, 1);
    EXPECT_EQ(data->characters[19].unlocked, 1);

    // A shorter list: its count bounds the rule before the range does.
    const int32_t six[6] = {1, 1, 1, 1, 1, 1};
    CreateCharacterList(six, 6);
    EXPECT_TRUE(SaveGame::IsCharacterUnlocked(5));
    EXPECT_FALSE(SaveGame::IsCharacterUnlocked(6));
    EXPECT_FALSE(SaveGame::IsCharacterUnlocked(8));
    // Without a list no index is a character.
    DestroyCharacterList();
    EXPECT_FALSE(SaveGame::IsCharacterUnlocked(0));
}

TEST_F(SaveUnlocks, UnlockingACharacterFromTwoOnGrantsItsAchievement) {
    SaveGame::GetData()->characters[1].unlocked = 0;
    SaveGame::UnlockCharacter(1);
    EXPECT_TRUE(Achievements().empty());
    SaveGame::UnlockCharacter(0);  // already unlocked
    SaveGame::UnlockCharacter(3);
    SaveGame::UnlockCharacter(3);
    EXPECT_EQ(Achievements(), std::vector<int>{22});
    // A character that counts as unlocked still gets its byte and the achievement.
    SaveGame::UnlockCharacter(9);
    EXPECT_EQ(Achievements(), (std::vector<int>{22, 22}));
}

TEST_F(SaveUnlocks, CostumeBits) {
    for (int c = 0; c < 20; ++c) {
        EXPECT_TRUE(SaveGame::IsCostumeFound(c, 0)) << c;
        EXPECT_EQ(SaveGame::IsCostumeUnlocked(c, 0), c == 0) << c;
        EXPECT_FALSE(SaveGame::IsCostumeFound(c, 1)) << c;
    }
    SaveGame::MarkCostumeFound(4, 31);
    SaveGame::UnlockCostume(4, 2);
    SaveGame::UnlockCostume(3, 0);
    const SaveCharacterRecord& record = SaveGame::GetData()->characters[4];
    EXPECT_EQ(record.foundCostumes, 0x80000000u);
    EXPECT_EQ(record.unlockedCostumes, 0x4u);
    EXPECT_TRUE(SaveGame::IsCostumeFound(4, 31));
    EXPECT_TRUE(SaveGame::IsCostumeUnlocked(4, 2));
    EXPECT_FALSE(SaveGame::IsCostumeUnlocked(4, 31));
    EXPECT_TRUE(SaveGame::IsCostumeUnlocked(3, 0));
}

TEST_F(SaveUnlocks, UnlockedCostumesCountOverTheList) {
    // Costume counts of the list: 4, 3, 2, 1, 0, 5, ...; costume 0 and bits at
    // or past a character's count are not counted.
    SaveGameData* data = SaveGame::GetData();
    data->characters[0].unlockedCostumes = 0xFFFFFFFFu;  // 1, 2, 3
    data->characters[1].unlockedCostumes = 0x1u | 0x4u;  // 2
    data->characters[3].unlockedCostumes = 0x2u;         // a character of one costume: none
    data->characters[4].unlockedCostumes = 0x2u;         // no costumes: none
    data->characters[5].unlockedCostumes = 0x10u;        // 4
    data->characters[15].unlockedCostumes = 0x2u;        // not in the list
    EXPECT_EQ(SaveGame::CountUnlockedCostumes(), 5);
}

TEST_F(SaveUnlocks, TreasuresGrantTheRewardOfTheirCount) {
    struct Step {
        int found;   // treasures found after this one
        int reward;  // the reward the count grants, -1 none new
    };
    const Step steps[] = {{1, 60},  {2, -1},  {7, -1},  {8, 61},  {12, 62}, {16, 63}, {20, 64},
                          {24, 65}, {28, 66}, {32, 67}, {36, 68}, {40, 69}, {41, -1}, {64, -1}};
    int found = 0;
    for (const Step& step : steps) {
        while (found < step.found - 1) SaveGame::MarkTreasureFound(found++);
        Popups().clear();
        SaveGame::MarkTreasureFound(found++);
        EXPECT_EQ(SaveGame::CountTreasuresFound(), step.found);
        EXPECT_EQ(Popups(), step.reward < 0 ? std::vector<int>{} : std::vector<int>{step.reward}) << step.found;
        if (step.reward >= 0) {
            EXPECT_TRUE(SaveGame::IsRewardUnlocked(step.reward)) << step.reward;
        }
    }
    // Only treasures 0 to 63 are counted; marking one found again does nothing.
    const std::string before = ImageBytes();
    Popups().clear();
    SaveGame::MarkTreasureFound(7);
    EXPECT_EQ(ImageBytes(), before);
    SaveGame::MarkTreasureFound(100);
    EXPECT_TRUE(SaveGame::IsTreasureFound(100));
    EXPECT_EQ(SaveGame::CountTreasuresFound(), 64);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(SaveUnlocks, TheEighthTreasureFindsRewardSixtyOne) {
    for (int n : {3, 9, 11, 20, 33, 40, 50}) SaveGame::MarkTreasureFound(n);
    EXPECT_FALSE(SaveGame::IsRewardUnlocked(61));
    SaveGame::MarkTreasureFound(63);
    EXPECT_TRUE(SaveGame::IsRewardUnlocked(61));
    EXPECT_EQ(SaveGame::CountRewardsUnlocked(), 2);  // 60 and 61
}

TEST_F(SaveUnlocks, RewardsShowTheirPopupAndGrantTheAchievementOfTheirCount) {
    // Unlocking rewards one by one: the achievement granted by each call.
    std::vector<int> granted(91, -1);
    for (int n = 0; n < 90; ++n) {
        Popups().clear();
        Achievements().clear();
        SaveGame::UnlockReward(89 - n);
        EXPECT_EQ(Popups(), std::vector<int>{89 - n});
        ASSERT_LE(Achievements().size(), 1u) << "reward " << n + 1;
        if (!Achievements().empty()) granted[static_cast<size_t>(n + 1)] = Achievements()[0];
        EXPECT_EQ(SaveGame::CountRewardsUnlocked(), n + 1);
    }
    for (int count = 1; count <= 90; ++count) {
        int expected = count > 9 ? count / 10 - 1 : -1;
        EXPECT_EQ(granted[static_cast<size_t>(count)], expected) << count << " rewards";
    }
    // The tenth grants 0 and the ninetieth 8, each alone.
    EXPECT_EQ(granted[10], 0);
    EXPECT_EQ(granted[90], 8);

    // An unlocked reward shows nothing and grants nothing again.
    Popups().clear();
    Achievements().clear();
    SaveGame::UnlockReward(40);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(Achievements().empty());
}
