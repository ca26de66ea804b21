// Characters, costumes, treasures and rewards, and what unlocking them grants.

#include "game/levels/PlayerFacts.h"
#include "game/save/Achievements.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameUi.h"

namespace {

constexpr int kUnlockedCharacterAchievement = 22;

// Characters outside this range need no unlocking.
constexpr int kFirstLockedCharacter = 2;
constexpr int kLastLockedCharacter = 7;

// The reward of a count of found treasures: the highest threshold reached.
struct CountReward {
    // Compared differently by the two tables: treasures need at least this many, rewards need more
    // than this many.
    int count;
    // A reward index in kTreasureRewards, but an achievement index in kRewardAchievements.
    int reward;
};
// Must stay in descending order of count, because the search stops at the first match. With 17
// treasures found, 40 down to 20 fail and 16 matches, giving reward 63.
const CountReward kTreasureRewards[] = {{40, 69}, {36, 68}, {32, 67}, {28, 66}, {24, 65},
                                        {20, 64}, {16, 63}, {12, 62}, {8, 61},  {1, 60}};

// The achievement of a count of unlocked rewards: more than the count.
const CountReward kRewardAchievements[] = {{89, 8}, {79, 7}, {69, 6}, {59, 5}, {49, 4},
                                           {39, 3}, {29, 2}, {19, 1}, {9, 0}};

// Guards the shifts below: shifting by a negative number or by the width of the type or more is
// undefined.
bool ValidBit(int n) { return n >= 0 && n < kSaveCostumeBits; }

}  // namespace

namespace SaveGame {

bool IsCharacterUnlocked(int c) {
    // An index the character list does not reach is no character to play.
    if (c < 0 || c >= Players::GetCharacterCount()) return false;
    // The record's unlocked byte matters here just for characters 2 to 7; 1 or 8, when the list
    // has them, are playable whatever it holds.
    if (c < kFirstLockedCharacter || c > kLastLockedCharacter) return true;
    return GetCharacterRecord(c)->unlocked != 0;
}

void UnlockCharacter(int c) {
    SaveCharacterRecord* record = GetCharacterRecord(c);
    // Leaving when the byte is already set means the achievement is requested at the change from
    // locked to unlocked, not on repeated calls.
    if (record == nullptr || record->unlocked != 0) return;
    record->unlocked = 1;
    if (c >= kFirstLockedCharacter) UnlockAchievement(kUnlockedCharacterAchievement);
}

bool IsCostumeFound(int c, int n) {
    const SaveCharacterRecord* record = GetCharacterRecord(c);
    if (record == nullptr || !ValidBit(n)) return false;
    // Costume 0 counts as found for every character with a record, even when its bit is clear.
    return n == 0 || (record->foundCostumes & (1u << n)) != 0;
}

void MarkCostumeFound(int c, int n) {
    SaveCharacterRecord* record = GetCharacterRecord(c);
    if (record != nullptr && ValidBit(n)) record->foundCostumes |= 1u << n;
}

bool IsCostumeUnlocked(int c, int n) {
    const SaveCharacterRecord* record = GetCharacterRecord(c);
    if (record == nullptr || !ValidBit(n)) return false;
    // Unlike the found test, only character 0 has costume 0 without its bit; the others need bit 0
    // set.
    return (c == 0 && n == 0) || (record->unlockedCostumes & (1u << n)) != 0;
}

// Sets nothing in foundCostumes: found and unlocked are separate masks.
void UnlockCostume(int c, int n) {
    SaveCharacterRecord* record = GetCharacterRecord(c);
    if (record != nullptr && ValidBit(n)) record->unlockedCostumes |= 1u << n;
}

int CountUnlockedCostumes() {
    int count = 0;
    // Bounded by both the character list and the record array, as the two counts come from
    // different places.
    for (int c = 0; c < Players::GetCharacterCount() && c < kSaveCharacterCount; ++c) {
        uint32_t bits = GetData()->characters[c].unlockedCostumes;
        // Starts at 1, so costume 0 is left out. With four costumes, bits 1011 (binary) add 2, for
        // costumes 1 and 3.
        for (int n = 1; n < Players::GetCostumeCount(c) && n < kSaveCostumeBits; ++n) count += (bits >> n) & 1u;
    }
    return count;
}

bool IsTreasureFound(int n) { return n >= 0 && n < kSaveTreasureCount && GetData()->treasures[n] != 0; }

void MarkTreasureFound(int n) {
    if (n < 0 || n >= kSaveTreasureCount || GetData()->treasures[n] != 0) return;
    GetData()->treasures[n] = 1;
    // Counted after the mark, so the new treasure is included and the eighth one reaches the
    // threshold of 8.
    int found = CountTreasuresFound();
    for (const CountReward& step : kTreasureRewards) {
        if (found >= step.count) {
            // Between thresholds the same reward is asked for again, such as 61 for 9 to 11
            // treasures; UnlockReward ignores the repeat.
            UnlockReward(step.reward);
            break;
        }
    }
}

int CountTreasuresFound() {
    int count = 0;
    // Stops at kSaveUsedTreasureCount, while MarkTreasureFound checks against kSaveTreasureCount,
    // so marking an index past the used ones would not raise this total.
    for (int n = 0; n < kSaveUsedTreasureCount; ++n) count += GetData()->treasures[n] != 0;
    return count;
}

bool IsRewardUnlocked(int n) { return n >= 0 && n < kSaveRewardCount && GetData()->rewards[n] != 0; }

void UnlockReward(int n) {
    if (n < 0 || n >= kSaveRewardCount || GetData()->rewards[n] != 0) return;
    GetData()->rewards[n] = 1;
    int unlocked = CountRewardsUnlocked();
    SaveUi::ShowRewardPopup(n);
    for (const CountReward& step : kRewardAchievements) {
        // Strictly more: the tenth reward gives achievement 0, and the ninetieth gives achievement
        // 8.
        if (unlocked > step.count) {
            UnlockAchievement(step.reward);
            break;
        }
    }
}

int CountRewardsUnlocked() {
    int count = 0;
    for (uint8_t reward : GetData()->rewards) count += reward != 0;
    return count;
}

}  // namespace SaveGame
