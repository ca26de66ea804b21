/*
 * Folds a finished run into the save data and works out what it earns. RecordLevelCompletion
 * updates the stored level result first, then the lifetime statistics, and then surveys the saved
 * results of the main worlds to unlock rewards and achievements. PostLevelResults afterwards sends
 * the run's score and several totals read from the save, so it has to come second or those totals
 * would lack the run. Both work on player 0's run record and do nothing while its results are
 * blocked.
 */
#include "game/levels/play/LevelResults.h"

#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformServices.h"
#include "game/levels/CurrentWorld.h"
#include "game/save/Achievements.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameUi.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"

namespace {

// Five main worlds of 20 levels make 100 levels, or 300 results over the three difficulties. A
// survey step of 99 on one difficulty therefore means that all its levels are completed.
constexpr int kLevelsPerWorld = 20;
constexpr int kPlayedDifficulties = 3;
constexpr int kHardDifficulty = 2;
constexpr int kNoCheckpointAchievement = 21;
// Characters 0 and 1 are left out of the completion sum below.
constexpr int kFirstLockedCharacter = 2;
// Compared with "more than", so the 30th completion earns the achievement.
constexpr uint32_t kCharacterCompletions = 29;
constexpr int kCharacterAchievement = 14;

bool IsMainWorld(int world) { return world >= 0 && world < kMainWorldCount; }

struct Threshold {
    uint64_t value;
    int reward;
};
const Threshold kGoldRewards[] = {{50, 70},   {250, 71},  {500, 72},  {1000, 73}, {2000, 74},
                                  {3000, 75}, {4000, 76}, {5000, 77}, {6000, 78}, {7000, 79}};
const Threshold kScoreRewards[] = {{1000000, 80},  {5000000, 81},  {7000000, 82},   {10000000, 83},  {15000000, 84},
                                   {25000000, 85}, {50000000, 86}, {100000000, 87}, {150000000, 88}, {200000000, 89}};

// Unlocks each step the value has reached, not just the highest: 600 gold unlocks 70, 71 and 72.
// It runs after each recorded level, so steps passed long ago are requested again.
void UnlockEveryReached(const Threshold* steps, int count, uint64_t value) {
    for (int i = 0; i < count; ++i)
        if (value >= steps[i].value) SaveGame::UnlockReward(steps[i].reward);
}

// The first step whose count is passed ("more than"); steps from the highest down.
struct Step {
    int count;
    int reward;
};
template <size_t N>
void UnlockFirstAbove(const Step (&steps)[N], int value) {
    // Stops at the first match, so the order of the steps decides the result. With steps 99, 24
    // and 0, a value of 30 unlocks only the reward for 24, and a value of 0 unlocks nothing.
    for (const Step& step : steps) {
        if (value > step.count) {
            SaveGame::UnlockReward(step.reward);
            return;
        }
    }
}

// Merges one run into the stored result. Apart from treasureFound, the flags are only ever set, so
// a weaker run later does not take away an earlier Perfect.
void UpdateResult(SaveLevelResult& s, const RunRecord& run, uint32_t modeLevel, float levelTime) {
    s.completed = 1;
    if (IsAlternateExitTaken()) s.alternateExit = 1;
    if (run.IsPerfect()) s.perfect = 1;
    const int32_t treasure = run.GetTreasureIndex();
    // The run's treasure index counts from 1 and the save's from 0; below 1 there is no treasure
    // to look up. The flag is worked out afresh from the save each time.
    s.treasureFound = treasure >= 1 && SaveGame::IsTreasureFound(treasure - 1) ? 1 : 0;
    if (!run.HasReachedCheckpoint()) s.noCheckpoint = 1;
    if (run.IsPerfectPlus()) s.perfectPlus = 1;

    const uint32_t score = static_cast<uint32_t>(run.GetScore());
    // In the lowest fields 0 means that nothing is stored yet, so the first run always fills them.
    // Runs of 500 and then 300 leave a lowest of 300 and a best of 500.
    s.lowestScore = s.lowestScore == 0 || score < s.lowestScore ? score : s.lowestScore;
    if (score > s.bestScore) s.bestScore = score;
    const uint8_t gold = static_cast<uint8_t>(run.GetGold());
    s.lowestGold = s.lowestGold == 0 || gold < s.lowestGold ? gold : s.lowestGold;
    if (gold > s.bestGold) s.bestGold = gold;
    const uint8_t mode = static_cast<uint8_t>(modeLevel);
    s.lowestMode = s.lowestMode == 0 || mode < s.lowestMode ? mode : s.lowestMode;
    // Mode level 0, also used when there is no player mode, is stored as 1 so that it does not
    // read as unset.
    if (s.lowestMode < 1) s.lowestMode = 1;
    if (mode > s.highestMode) s.highestMode = mode;
    s.goldAvailable = static_cast<uint8_t>(run.GetGoldTotal());
    ++s.completionCount;
    uint32_t flags[kGoldFlagWords];
    run.GetGoldFlags(flags);
    // The bits add up over runs: gold pieces 0 and 1 found in one run and piece 2 in another leave
    // all three marked.
    for (int i = 0; i < 3; ++i) s.goldBits[i] |= flags[i];
    s.shortestSeconds = s.shortestSeconds == 0.0f || levelTime < s.shortestSeconds ? levelTime : s.shortestSeconds;
    if (levelTime > s.longestSeconds) s.longestSeconds = levelTime;
}

// What the Perfects and Perfect+s of worlds 0 to 4 add up to.
struct Survey {
    int completed[kPlayedDifficulties] = {};
    int perfects = 0;
    int perfectPluses = 0;
    bool levelWithTwoPerfects = false;
    bool levelWithThreePerfects = false;
    bool levelWithTwoPerfectPluses = false;
    bool levelWithThreePerfectPluses = false;
    bool everyLevelThreePerfectPluses = true;
    bool everyLevelAPerfect = true;
    bool everyLevelCompletedHard = true;
    bool everyWorldAPerfectPlusLevel = true;
    bool everyWorldTwoLevelsTwoPerfects = true;
    bool everyWorldThreeLevelsThreePerfects = true;
};

// Walks each main level at the three difficulties. It reads the saved results, so the finished run
// must already be merged.
Survey TakeSurvey() {
    Survey survey;
    for (int w = 0; w < kMainWorldCount; ++w) {
        bool perfectPlusLevel = false;
        int twoPerfectLevels = 0;
        int threePerfectLevels = 0;
        for (int l = 0; l < kLevelsPerWorld; ++l) {
            // p and q count the difficulties, 0 to 3, at which this level has a Perfect and a
            // Perfect+.
            int p = 0;
            int q = 0;
            for (int d = 0; d < kPlayedDifficulties; ++d) {
                const SaveLevelResult* result = SaveGame::GetLevelResult(w, l, d);
                survey.completed[d] += result->completed != 0;
                p += result->perfect != 0;
                q += result->perfectPlus != 0;
            }
            if (!SaveGame::IsLevelCompletedAt(w, l, kHardDifficulty)) survey.everyLevelCompletedHard = false;
            survey.perfects += p;
            survey.perfectPluses += q;
            if (p >= 2) {
                survey.levelWithTwoPerfects = true;
                ++twoPerfectLevels;
            }
            if (p == 3) {
                survey.levelWithThreePerfects = true;
                ++threePerfectLevels;
            }
            if (q >= 2) survey.levelWithTwoPerfectPluses = true;
            if (q == 3) survey.levelWithThreePerfectPluses = true;
            if (q != 3) survey.everyLevelThreePerfectPluses = false;
            if (p < 1) survey.everyLevelAPerfect = false;
            if (q >= 1) perfectPlusLevel = true;
        }
        if (!perfectPlusLevel) survey.everyWorldAPerfectPlusLevel = false;
        // At least two such levels are needed in each world, and at least three for the next flag.
        // One world that falls short clears the flag for good.
        if (twoPerfectLevels <= 1) survey.everyWorldTwoLevelsTwoPerfects = false;
        if (threePerfectLevels <= 2) survey.everyWorldThreeLevelsThreePerfects = false;
    }
    return survey;
}

void GrantSurveyRewards(const Survey& s, int difficulty) {
    // 1 to 24 Perfects unlock reward 0, 25 to 99 unlock 6, and 100 or more unlock 8.
    UnlockFirstAbove({{99, 8}, {24, 6}, {0, 0}}, s.perfects);
    if (s.levelWithTwoPerfects) SaveGame::UnlockReward(1);
    UnlockFirstAbove({{99, 9}, {24, 7}, {0, 3}}, s.perfectPluses);
    UnlockFirstAbove({{49, 51}, {9, 50}}, s.completed[0]);
    UnlockFirstAbove({{99, 55}, {74, 54}, {49, 53}, {9, 52}}, s.completed[1]);
    UnlockFirstAbove({{99, 59}, {74, 58}, {49, 57}, {9, 56}}, s.completed[2]);
    if (s.levelWithThreePerfects) SaveGame::UnlockReward(2);
    if (s.levelWithTwoPerfectPluses) SaveGame::UnlockReward(4);
    if (s.levelWithThreePerfectPluses) SaveGame::UnlockReward(5);

    // Asked only after a run at the hard difficulty, even if the survey already holds.
    if (difficulty == kHardDifficulty && s.everyLevelCompletedHard) UnlockAchievement(15);
    if (s.everyLevelAPerfect) UnlockAchievement(18);
    if (s.everyLevelThreePerfectPluses) UnlockAchievement(19);
    if (s.everyWorldAPerfectPlusLevel) UnlockAchievement(23);
    if (s.everyWorldTwoLevelsTwoPerfects) UnlockAchievement(24);
    if (s.everyWorldThreeLevelsThreePerfects) UnlockAchievement(25);
}

bool ResultsBlocked(const RunRecord* run) { return run == nullptr || run->AreResultsBlocked(); }

// Splits the 64-bit score into its low and high halves for the request: 5000000000 goes out as
// 705032704 and 1. Without a board nothing is posted and null comes back.
LeaderboardWriteRequest* Post(LeaderboardDescriptor* board, UserProfile* user, int64_t score) {
    if (board == nullptr) return nullptr;
    const uint64_t bits = static_cast<uint64_t>(score);
    return PlatformServices::RequestLeaderboardWrite(board, user, static_cast<uint32_t>(bits),
                                                     static_cast<uint32_t>(bits >> 32));
}

struct Presence {
    // -1 stands for nothing handed over yet.
    int last = -1;
};
Presence g_presence;

}  // namespace

void RecordLevelCompletion(int player, int world, int level) {
    if (player != 0) return;
    const RunRecord* run = GetRunRecord(0);
    if (ResultsBlocked(run)) return;
    const int d = SaveGame::GetDifficulty();
    const bool mainWorld = IsMainWorld(world);
    // Levels outside the main worlds keep one result, at difficulty 0, whatever the current
    // difficulty is.
    SaveLevelResult* s = SaveGame::GetLevelResult(world, level, mainWorld ? d : 0);
    if (s == nullptr) return;

    // The notices compare the run with the old result, so they must come before UpdateResult sets
    // the same flags. Afterwards a first Perfect could not be told from a repeated one.
    if (mainWorld) {
        if (s->perfect == 0 && run->IsPerfect()) SaveUi::NotePerfect(world, level, d);
        if (s->perfectPlus == 0 && run->IsPerfectPlus()) SaveUi::NotePerfectPlus(world, level, d);
    } else {
        // Counted before this level is marked completed, so a first win goes from n to n + 1 and a
        // replay shows n twice.
        const int n = SaveGame::CountRetroLevelsCompleted();
        if (s->completed == 0) {
            SaveUi::NoteRetroBeaten();
            SaveUi::SetRetroWinCounts(n, n + 1);
        } else {
            SaveUi::SetRetroWinCounts(n, n);
        }
    }

    const PlayerMode* mode = GetPlayerMode(0);
    UpdateResult(*s, *run, mode != nullptr ? mode->level : 0, RunStats::GetLevelTime());

    GameStatistics& stats = *SaveGame::GetStatistics();
    // One run without a Perfect sets the streak back to 0.
    stats.consecutivePerfects = run->IsPerfect() ? stats.consecutivePerfects + 1 : 0;
    stats.scoreSum += static_cast<uint64_t>(static_cast<int64_t>(run->GetScore()));
    stats.goldCollected += run->GetGold();
    // A negative total would turn into a huge unsigned value and unlock each step, so it is passed
    // as 0.
    UnlockEveryReached(kGoldRewards, 10, stats.goldCollected > 0 ? static_cast<uint64_t>(stats.goldCollected) : 0);
    UnlockEveryReached(kScoreRewards, 10, stats.scoreSum);

    if (SaveCharacterRecord* character = SaveGame::GetCharacterRecord(static_cast<int>(GetPlayerCharacter(0))))
        ++character->levelsCompleted;
    // Depends on this run, not on the noCheckpoint flag that the save may hold from an earlier
    // one.
    if (mainWorld && !run->HasReachedCheckpoint()) UnlockAchievement(kNoCheckpointAchievement);

    GrantSurveyRewards(TakeSurvey(), d);

    // Includes the completion just added above if player 0 used one of the counted characters.
    uint32_t completions = 0;
    for (int c = kFirstLockedCharacter; c < GetCharacterCount(); ++c)
        if (const SaveCharacterRecord* character = SaveGame::GetCharacterRecord(c))
            completions += character->levelsCompleted;
    if (completions > kCharacterCompletions) UnlockAchievement(kCharacterAchievement);
}

void PostLevelResults(int world, int level) {
    LocalUserProfile* user = GetSlotUserProfile(0);
    const RunRecord* run = GetRunRecord(0);
    if (user == nullptr || ResultsBlocked(run)) return;
    const bool mainWorld = IsMainWorld(world);
    // Outside the main worlds this stores null, so a write from an earlier level does not stay
    // pending.
    SetPendingLeaderboardWrite(mainWorld ? Post(GetLevelLeaderboard(world, level), user, run->GetScore()) : nullptr);
    Post(GetTotalLeaderboard(kTotalScoreBoard), user, SaveGame::GetTotalBestScore());
    if (run->GetGold() > 0) Post(GetTotalLeaderboard(kGoldBoard), user, SaveGame::GetStatistics()->goldCollected);
    if (run->IsPerfect()) Post(GetTotalLeaderboard(kPerfectsBoard), user, SaveGame::CountPerfects());
    if (mainWorld) Post(GetWorldLeaderboard(world), user, SaveGame::GetWorldBestScore(world));
}

void SetRichPresence(int presence) {
    if (presence == g_presence.last) return;
    LocalUserProfile* user = GetSlotUserProfile(0);
    if (user == nullptr) return;
    // Remembered only once a user is there. A number asked for while nobody is signed in can thus
    // be sent by a later call.
    g_presence.last = presence;
    user->SetPresence(static_cast<uint32_t>(presence));
}
