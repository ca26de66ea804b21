// A level's completion folded into a synthetic save image: first
// completions and bests, Perfects per difficulty with the level map's
// notes, the rewards and achievements granted, retro levels at difficulty 0
// and only player 0's unblocked runs; the scores posted to the local
// leaderboards; and the leaderboard cache filled from read results.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/PlatformDescriptors.h"
#include "game/levels/play/LevelResults.h"
#include "game/levels/play/Worlds.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelMapScreen.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "game/zavuzi/PlayerMode.h"
#include "tests/game/save/SaveStorageFixture.h"

namespace {

// Every score post the platform serves, as (board index, score).
class PostRecorder : public PlatformServicesListener {
public:
    // All three outcomes are noted alike, so a test sees every post that was made, whether the
    // board took the score or not.
    void OnLeaderboardWriteDone(LeaderboardWriteRequest* r) override { Note(r); }
    void OnLeaderboardWriteRejected(LeaderboardWriteRequest* r) override { Note(r); }
    void OnLeaderboardWriteFailed(LeaderboardWriteRequest* r) override { Note(r); }
    std::vector<std::pair<int, uint64_t>> posts;

private:
    // Turns the board's descriptor into its index, so that expectations can be plain numbers
    // instead of pointers.
    void Note(LeaderboardWriteRequest* r) {
        posts.emplace_back(PlatformServices::GetLeaderboardIndex(r->board), r->score);
    }
};

class LevelResults : public SaveStorageFixture {
protected:
    // The base fixture comes first because the calls after it work on its save data and platform.
    // The notes of the level map, the HUD's shown state and the alternate exit are cleared because
    // they are global and could carry over from another test. Difficulty 1 is the default that the
    // tests read back when they set none themselves.
    void SetUp() override {
        SaveStorageFixture::SetUp();
        CreateWorlds();
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        CreateLeaderboardTracker();
        PlatformServices::AddListener(&m_posts);
        LevelMapScreen::ResetSelection();
        Hud::ClearShown();
        SetAlternateExitTaken(false);
        SaveGame::SetDifficulty(1);
        SetPlayerCharacter(0, 0, 0, true);
    }
    void TearDown() override {
        // The listener goes first, since m_posts belongs to this fixture object and must not stay
        // registered after it.
        PlatformServices::RemoveListener(&m_posts);
        DestroyLeaderboardTracker();
        DestroyRunRecords();
        CreatePlayerModesWithoutEffects();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        SetAlternateExitTaken(false);
        SaveStorageFixture::TearDown();
    }

    // Starts a run of player 0 in a level, as the level set-up does.
    static RunRecord& StartRun(int world, int level, int32_t goldTotal) {
        // The tests rely on the returned record being the same object each time: they keep the
        // reference from their first StartRun and go on using it after later ones.
        SetCurrentWorldIndex(world);
        SetCurrentLevelIndex(level);
        RunRecord& run = *GetRunRecord(0);
        run.ResetForLevel();
        // The gold total has to survive ResetForRestart, since MakePerfect and the stored
        // goldAvailable read it afterwards.
        run.SetGoldTotal(goldTotal);
        run.ResetForRestart();
        run.SetCheckpointReached(false);
        GetPlayerMode(0)->level = kStartModeLevel;
        RunStats::Reset();
        return run;
    }
    // A Perfect run (all the gold in the top mode), a Perfect+ one with a shot this close.
    static void MakePerfect(RunRecord& run, float offset) {
        // Call this after StartRun, which sets the gold total read here and puts the mode back to
        // the start level. An offset of 0.5 earns the Perfect+ as well, while 2.0 gives only the
        // Perfect.
        run.SetGold(run.GetGoldTotal());
        GetPlayerMode(0)->level = kTopModeLevel;
        run.SetTargetOffset(offset);
    }
    static void Finish(int world, int level, float seconds) {
        // The whole run time is fed in one update. As StartRun resets the statistics, the time
        // stored for the level is exactly this value.
        RunStats::Update(seconds);
        RecordLevelCompletion(0, world, level);
    }
    // Refers straight into the save image, so tests use it both to check results and to plant
    // earlier ones.
    static SaveLevelResult& Result(int w, int l, int d) { return SaveGame::GetData()->worlds[w].levels[l].results[d]; }
    static bool Granted(int reward) { return std::count(Popups().begin(), Popups().end(), reward) == 1; }
    static bool Achieved(int number) {
        return std::find(Achievements().begin(), Achievements().end(), number) != Achievements().end();
    }
    // Posts wait in the platform until its Update, so this runs one and returns just what it
    // served. The result is sorted by board index and then score, which keeps expectations
    // independent of the serving order. Calling it also empties the queue for the next check.
    std::vector<std::pair<int, uint64_t>> ServedPosts() {
        m_posts.posts.clear();
        PlatformServices::Update();
        std::vector<std::pair<int, uint64_t>> posts = m_posts.posts;
        std::sort(posts.begin(), posts.end());
        return posts;
    }

private:
    PostRecorder m_posts;
};

}  // namespace

TEST_F(LevelResults, AFirstCompletionStoresTheRun) {
    RunRecord& run = StartRun(1, 4, 10);
    SaveGame::MarkTreasureFound(4);
    // Drops whatever marking the treasure raised, so that the check for no popups at the end
    // speaks of the completion alone.
    Popups().clear();
    run.SetTreasureIndex(5);
    // Seven of ten gold, together with a mode below the top one, keeps this run from being
    // Perfect.
    for (int i = 0; i < 7; ++i) run.AddGold();
    run.SetScore(12345);
    GetPlayerMode(0)->level = 3;
    // One flag for each of the three stored words and one beyond them: 0 is bit 0 of word 0, 33 is
    // bit 1 of word 1 (value 2), 70 is bit 6 of word 2, and 100 lies past the 96 stored flags, so
    // it must leave no trace.
    for (int n : {0, 33, 70, 100}) run.SetGoldFlag(n, true);
    SetAlternateExitTaken(true);
    SetPlayerCharacter(0, 3, 0, true);
    Finish(1, 4, 83.5f);

    const SaveLevelResult& s = Result(1, 4, 1);
    EXPECT_EQ(s.completed, 1);
    EXPECT_EQ(s.alternateExit, 1);
    EXPECT_EQ(s.perfect, 0);
    EXPECT_EQ(s.treasureFound, 1);
    EXPECT_EQ(s.noCheckpoint, 1);
    EXPECT_EQ(s.perfectPlus, 0);
    // A first completion sets both ends of each range. If the lowest values were merely compared
    // with the empty record's 0, they would stay 0 for good.
    EXPECT_EQ(s.lowestScore, 12345u);
    EXPECT_EQ(s.bestScore, 12345u);
    EXPECT_EQ(s.lowestGold, 7);
    EXPECT_EQ(s.bestGold, 7);
    EXPECT_EQ(s.lowestMode, 3);
    EXPECT_EQ(s.highestMode, 3);
    EXPECT_EQ(s.goldAvailable, 10);
    // The first 96 gold flags, word by word.
    EXPECT_EQ(s.goldBits[0], 1u);
    EXPECT_EQ(s.goldBits[1], 2u);
    EXPECT_EQ(s.goldBits[2], 1u << 6);
    EXPECT_EQ(s.completionCount, 1u);
    EXPECT_FLOAT_EQ(s.shortestSeconds, 83.5f);
    EXPECT_FLOAT_EQ(s.longestSeconds, 83.5f);
    for (int d : {0, 2, 3}) EXPECT_EQ(Result(1, 4, d).completed, 0) << d;

    const GameStatistics& stats = *SaveGame::GetStatistics();
    EXPECT_EQ(stats.consecutivePerfects, 0u);
    EXPECT_EQ(stats.scoreSum, 12345u);
    EXPECT_EQ(stats.goldCollected, 7);
    EXPECT_EQ(SaveGame::GetCharacterRecord(3)->levelsCompleted, 1u);
    EXPECT_TRUE(Achieved(21)) << "no checkpoint reached";
    EXPECT_TRUE(Popups().empty()) << "nothing reached yet";
    // A world of -1 means that nothing is noted.
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().world, -1);
}

TEST_F(LevelResults, LaterCompletionsKeepLowestAndBest) {
    struct Run {
        int32_t score;
        int32_t gold;
        uint32_t mode;
        float seconds;
        bool checkpoint;
    };
    // The extremes are spread over the runs so that neither the first nor the last one wins
    // throughout: the second has the best score, the lowest gold and the shortest time, the third
    // the best gold, the lowest mode and the longest time.
    const Run runs[] = {{5000, 6, 3, 60.0f, true}, {9000, 4, 4, 45.0f, true}, {7000, 8, 0, 70.0f, true}};
    for (const Run& r : runs) {
        RunRecord& run = StartRun(0, 7, 10);
        run.SetScore(r.score);
        run.SetGold(r.gold);
        run.SetCheckpointReached(r.checkpoint);
        GetPlayerMode(0)->level = r.mode;
        Finish(0, 7, r.seconds);
    }
    const SaveLevelResult& s = Result(0, 7, 1);
    EXPECT_EQ(s.lowestScore, 5000u);
    EXPECT_EQ(s.bestScore, 9000u);
    EXPECT_EQ(s.lowestGold, 4);
    EXPECT_EQ(s.bestGold, 8);
    // The third run ended in mode 0, which is stored as 1.
    EXPECT_EQ(s.lowestMode, 1) << "never below 1";
    EXPECT_EQ(s.highestMode, 4);
    EXPECT_EQ(s.completionCount, 3u);
    EXPECT_FLOAT_EQ(s.shortestSeconds, 45.0f);
    EXPECT_FLOAT_EQ(s.longestSeconds, 70.0f);
    EXPECT_EQ(s.noCheckpoint, 0);
    EXPECT_FALSE(Achieved(21));
    // The statistics add up every run, not the bests: 5000 + 9000 + 7000 = 21000, and 6 + 4 + 8 =
    // 18 gold.
    EXPECT_EQ(SaveGame::GetStatistics()->scoreSum, 21000u);
    EXPECT_EQ(SaveGame::GetStatistics()->goldCollected, 18);
}

TEST_F(LevelResults, PerfectsPerDifficulty) {
    // Perfect+ on difficulty 0: the first Perfect and Perfect+ anywhere.
    SaveGame::SetDifficulty(0);
    RunRecord& run = StartRun(2, 5, 12);
    MakePerfect(run, 0.5f);
    Finish(2, 5, 30.0f);
    EXPECT_EQ(Result(2, 5, 0).perfect, 1);
    EXPECT_EQ(Result(2, 5, 0).perfectPlus, 1);
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().difficulty, 0);
    EXPECT_EQ(LevelMapScreen::GetPerfectPlusNote().level, 5);
    EXPECT_EQ(Popups(), (std::vector<int>{0, 3}));
    EXPECT_EQ(SaveGame::GetStatistics()->consecutivePerfects, 1u);

    // The same again: nothing new for the level map or the rewards.
    LevelMapScreen::ResetSelection();
    Popups().clear();
    StartRun(2, 5, 12);
    MakePerfect(run, 0.5f);
    Finish(2, 5, 30.0f);
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().world, -1);
    EXPECT_TRUE(Popups().empty());
    // A repeated Perfect brings no new note or reward but still lengthens the streak.
    EXPECT_EQ(SaveGame::GetStatistics()->consecutivePerfects, 2u);

    // A Perfect without the Perfect+ on difficulty 1: a level with two Perfects.
    SaveGame::SetDifficulty(1);
    StartRun(2, 5, 12);
    MakePerfect(run, 2.0f);
    Finish(2, 5, 30.0f);
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().difficulty, 1);
    EXPECT_EQ(LevelMapScreen::GetPerfectPlusNote().world, -1);
    // Reward 1 is for the second Perfect of the level. No Perfect+ reward joins it, because the
    // offset of 2.0 misses.
    EXPECT_EQ(Popups(), std::vector<int>{1});

    // Perfect+ on difficulty 2: three Perfects, two Perfect+s.
    Popups().clear();
    SaveGame::SetDifficulty(2);
    StartRun(2, 5, 12);
    MakePerfect(run, 0.0f);
    Finish(2, 5, 30.0f);
    // Perfects now stand on difficulties 0, 1 and 2, which gives reward 2. Perfect+ stands on 0
    // and 2 only, which gives reward 4, the one for two.
    EXPECT_EQ(Popups(), (std::vector<int>{2, 4}));

    // Not Perfect: the run of Perfects ends; the boss level is never noted.
    StartRun(2, 6, 12);
    Finish(2, 6, 30.0f);
    EXPECT_EQ(SaveGame::GetStatistics()->consecutivePerfects, 0u);
    LevelMapScreen::ResetSelection();
    // Level 19 is the boss level. The run has no gold to collect and stays in the start mode, so
    // only the boss rule can make it Perfect; the offset of 0.2 then adds the Perfect+.
    StartRun(2, 19, 0);
    run.SetTargetOffset(0.2f);
    Finish(2, 19, 30.0f);
    EXPECT_EQ(Result(2, 19, 2).perfectPlus, 1) << "every boss run is Perfect";
    EXPECT_EQ(LevelMapScreen::GetPerfectNote().world, -1);
    EXPECT_EQ(LevelMapScreen::GetPerfectPlusNote().world, -1);
}

TEST_F(LevelResults, GoldAndScoreRewards) {
    // The planted sums put the run exactly on round totals: 40 + 1960 = 2000 gold and 999000 +
    // 1000 = 1000000 points. One completion must grant every reward reached so far, not just one
    // per run.
    SaveGame::GetStatistics()->goldCollected = 40;
    SaveGame::GetStatistics()->scoreSum = 999000;
    RunRecord& run = StartRun(3, 2, 2000);
    // Short of the 2000 available, so no Perfect reward mixes with the popups.
    run.SetGold(1960);
    run.SetScore(1000);
    run.SetCheckpointReached(true);
    Finish(3, 2, 10.0f);
    EXPECT_EQ(Popups(), (std::vector<int>{70, 71, 72, 73, 74, 80}));
}

TEST_F(LevelResults, OnlyPlayer0sUnblockedRunsCount) {
    StartRun(1, 1, 5).SetScore(700);
    // The whole image is compared byte by byte, so a change to any field, statistics included,
    // would show.
    const std::string before = ImageBytes();
    RecordLevelCompletion(1, 1, 1);
    RecordLevelCompletion(3, 1, 1);
    EXPECT_EQ(ImageBytes(), before);

    // Blocking player 0's record stops all three effects: storing the result, posting the scores
    // and unlocking achievements.
    GetRunRecord(0)->SetResultsBlocked(true);
    RecordLevelCompletion(0, 1, 1);
    PostLevelResults(1, 1);
    EXPECT_EQ(ImageBytes(), before);
    EXPECT_TRUE(ServedPosts().empty());
    UnlockAchievement(3);
    EXPECT_TRUE(Achievements().empty()) << "achievements wait too";
    GetRunRecord(0)->SetResultsBlocked(false);
    UnlockAchievement(3);
    EXPECT_EQ(Achievements(), std::vector<int>{3});
}

TEST_F(LevelResults, RetroLevelsCountAtDifficulty0) {
    SaveGame::SetDifficulty(2);
    // World 5 lies past the main worlds 0 to 4. The difficulty set above is 2, yet the result must
    // land in slot 0.
    RunRecord& run = StartRun(5, 3, 6);
    run.SetScore(800);
    // All the gold but only the start mode, so the run is not Perfect and board 2 gets no post
    // below.
    run.SetGold(6);
    Finish(5, 3, 20.0f);
    EXPECT_EQ(Result(5, 3, 0).completed, 1);
    EXPECT_EQ(Result(5, 3, 0).bestScore, 800u);
    EXPECT_EQ(Result(5, 3, 2).completed, 0);
    EXPECT_TRUE(LevelMapScreen::IsRetroBeatenNoted());
    int previous = -1;
    int now = -1;
    Hud::GetRetroWinCounts(&previous, &now);
    // The counts of retro levels won before and after this completion.
    EXPECT_EQ(previous, 0);
    EXPECT_EQ(now, 1);
    EXPECT_FALSE(Achieved(21)) << "only the main worlds' levels";

    // The level's and the world's boards are the main worlds' only.
    PostLevelResults(5, 3);
    EXPECT_FALSE(IsLeaderboardQueryPending());
    EXPECT_EQ(ServedPosts(), (std::vector<std::pair<int, uint64_t>>{{0, 800}, {1, 6}}));

    LevelMapScreen::ResetSelection();
    StartRun(5, 3, 6);
    Finish(5, 3, 20.0f);
    Hud::GetRetroWinCounts(&previous, &now);
    // Beating the level again is not a new win, so both counts stay at 1 and the level map gets no
    // note, though completionCount still rises.
    EXPECT_EQ(previous, 1);
    EXPECT_EQ(now, 1);
    EXPECT_FALSE(LevelMapScreen::IsRetroBeatenNoted());
    EXPECT_EQ(Result(5, 3, 0).completionCount, 2u);
}

TEST_F(LevelResults, SurveyAchievementsOverTheMainWorlds) {
    // Every level of worlds 0 to 4 done on all three difficulties with
    // Perfect and Perfect+, except the one about to be played on difficulty 2.
    for (int w = 0; w < 5; ++w)
        for (int l = 0; l < 20; ++l)
            for (int d = 0; d < 3; ++d) {
                SaveLevelResult& r = Result(w, l, d);
                if (w == 4 && l == 9 && d == 2) continue;
                r.completed = r.perfect = r.perfectPlus = 1;
            }
    // Rewards 0 to 9 stay locked and the rest count as already unlocked, so only the Perfect and
    // Perfect+ rewards can still be granted.
    for (int n = 0; n < 90; ++n) SaveGame::GetData()->rewards[n] = n >= 10;  // no popups for these
    const int32_t costumes[14] = {4, 3, 2, 1, 1, 5, 2, 2, 1, 1, 1, 1, 1, 1};
    CreateCharacterList(costumes, 14);
    SaveGame::GetCharacterRecord(3)->levelsCompleted = 20;
    SaveGame::GetCharacterRecord(13)->levelsCompleted = 9;
    SetPlayerCharacter(0, 3, 0, true);

    // The second pass builds on the first one's save data. Only the lists of achievements and
    // popups are cleared, so the achievements whose conditions still hold are expected again.
    for (int difficulty : {1, 2}) {
        SaveGame::SetDifficulty(static_cast<uint8_t>(difficulty));
        Achievements().clear();
        Popups().clear();
        RunRecord& run = StartRun(4, 9, 3);
        MakePerfect(run, 0.9f);
        run.SetCheckpointReached(true);
        Finish(4, 9, 50.0f);
        // On difficulty 1 the level still lacks its difficulty-2 results.
        const std::vector<int> expected =
            difficulty == 2 ? std::vector<int>{15, 18, 19, 23, 24, 25, 14} : std::vector<int>{18, 23, 24, 25, 14};
        std::vector<int> granted = Achievements();
        // The reward achievements of the popups' count come first.
        granted.erase(std::remove_if(granted.begin(), granted.end(), [](int n) { return n <= 8; }), granted.end());
        EXPECT_EQ(granted, expected) << difficulty;
    }
    // Of the Perfect and Perfect+ counts only the highest reached is granted.
    for (int reward : {1, 2, 4, 5, 8, 9}) EXPECT_TRUE(SaveGame::IsRewardUnlocked(reward)) << reward;
    for (int reward : {0, 3, 6, 7}) EXPECT_FALSE(SaveGame::IsRewardUnlocked(reward)) << reward;
    // This list is made by the test and not by the fixture, so TearDown does not remove it.
    DestroyCharacterList();
}

TEST_F(LevelResults, CompletionRewardsByDifficulty) {
    struct Case {
        int difficulty;
        int completedBefore;
        int reward;
    };
    const Case cases[] = {{0, 10, 50},  {0, 50, 51}, {1, 10, 52}, {1, 50, 53}, {1, 75, 54},
                          {1, 100, 55}, {2, 10, 56}, {2, 50, 57}, {2, 75, 58}, {2, 99, 59}};
    for (const Case& c : cases) {
        // Each case needs a fresh image, or the results and rewards of the previous one would
        // count too.
        ResetSaveGameData(*SaveGame::GetData());
        // All rewards but the one under test are already unlocked, so it is the only popup that
        // can appear.
        for (int n = 0; n < 90; ++n) SaveGame::GetData()->rewards[n] = n != c.reward;
        // Fills the levels world by world, 20 to each: i = 75 would be world 3, level 15. With 99
        // only world 4, level 19 is left for the run below to complete; with 100 that one is
        // filled as well.
        for (int i = 0; i < c.completedBefore; ++i) Result(i / 20, i % 20, c.difficulty).completed = 1;
        Popups().clear();
        SaveGame::SetDifficulty(static_cast<uint8_t>(c.difficulty));
        // A level not yet completed at this difficulty.
        StartRun(4, 19, 0).SetCheckpointReached(true);
        Finish(4, 19, 5.0f);
        EXPECT_EQ(Popups(), std::vector<int>{c.reward}) << c.difficulty << " " << c.completedBefore;
    }
}

TEST_F(LevelResults, ScoresArePostedToTheirBoards) {
    // Earlier bests at two different difficulties and worlds, to show what each sum covers. The
    // total is 5000 + 300 + 40 = 5340, while world 2 gets only its own 5000 + 300 = 5300.
    Result(2, 0, 0).bestScore = 300;
    Result(0, 0, 1).bestScore = 40;
    RunRecord& run = StartRun(2, 7, 4);
    MakePerfect(run, 3.0f);
    run.SetScore(5000);
    Finish(2, 7, 12.0f);
    PostLevelResults(2, 7);
    EXPECT_TRUE(IsLeaderboardQueryPending());
    // Level 8 + 20 x 2 + 7, total, gold, Perfects, world 3 + 2.
    EXPECT_EQ(ServedPosts(), (std::vector<std::pair<int, uint64_t>>{{0, 5340}, {1, 4}, {2, 1}, {5, 5300}, {55, 5000}}));
    EXPECT_FALSE(IsLeaderboardQueryPending()) << "the level's post was served";

    // No gold and no Perfect: only the level, total and world boards.
    StartRun(0, 3, 4).SetScore(250);
    Finish(0, 3, 12.0f);
    PostLevelResults(0, 3);
    // The total grows to 5340 + 250 = 5590 and world 0 has 40 + 250 = 290. The level's board is 8
    // + 3 = 11.
    EXPECT_EQ(ServedPosts(), (std::vector<std::pair<int, uint64_t>>{{0, 5590}, {3, 290}, {11, 250}}));

    // Nobody signed in: nothing is posted.
    DropPlayerForDevice(-1);
    PostLevelResults(0, 3);
    EXPECT_FALSE(IsLeaderboardQueryPending());
    EXPECT_TRUE(ServedPosts().empty());
}

// Boards lie in one row: 0 to 2 are totals, 3 to 7 the worlds, and from 8 on the levels at 8 + 20
// x world + level, so the last is 8 + 80 + 19 = 107. An index out of range gives null instead of
// running on into a neighbouring board.
TEST_F(LevelResults, BoardsByIndex) {
    EXPECT_EQ(GetTotalLeaderboard(0), PlatformServices::GetLeaderboard(0));
    EXPECT_EQ(GetTotalLeaderboard(2), PlatformServices::GetLeaderboard(2));
    EXPECT_EQ(GetTotalLeaderboard(3), nullptr);
    EXPECT_EQ(GetWorldLeaderboard(0), PlatformServices::GetLeaderboard(3));
    EXPECT_EQ(GetWorldLeaderboard(4), PlatformServices::GetLeaderboard(7));
    EXPECT_EQ(GetWorldLeaderboard(5), nullptr);
    EXPECT_EQ(GetLevelLeaderboard(0, 0), PlatformServices::GetLeaderboard(8));
    EXPECT_EQ(GetLevelLeaderboard(4, 19), PlatformServices::GetLeaderboard(107));
    EXPECT_EQ(GetLevelLeaderboard(4, 20), nullptr);
    EXPECT_EQ(GetLevelLeaderboard(5, 0), nullptr);
}

TEST_F(LevelResults, TheCacheTakesTheFirstRowsOfKnownLists) {
    LeaderboardTracker& tracker = *GetLeaderboardTracker();
    // Read back through the platform: three scores on a level's board.
    for (int32_t score : {300, 100, 200}) {
        StartRun(1, 2, 0).SetScore(score);
        PostLevelResults(1, 2);
        // Called for its Update alone, which serves this post before the next one is made.
        ServedPosts();
    }
    LeaderboardDescriptor* board = GetLevelLeaderboard(1, 2);
    // Reads kind 1, so the list of kind 0 for the same board must still be empty below.
    ASSERT_NE(PlatformServices::RequestLeaderboardRead(board, 1, User(), 0, 10), nullptr);
    PlatformServices::Update();
    const CachedScores* cached = tracker.GetCachedScores(board, 1);
    ASSERT_NE(cached, nullptr);
    ASSERT_EQ(cached->count, 3u);
    // Rows come by rank with the highest score first, whatever order they were posted in.
    EXPECT_EQ(cached->rows[0].score, 300u);
    EXPECT_EQ(cached->rows[2].score, 100u);
    EXPECT_EQ(cached->rows[0].rank, 1u);
    EXPECT_EQ(tracker.GetCachedScores(board, 0)->count, 0u);
    EXPECT_EQ(tracker.GetCachedScores(board, 3), nullptr);

    // Requests as a platform might deliver them.
    auto request = [](LeaderboardDescriptor* b, uint32_t kind, uint32_t first, uint32_t count, int rows) {
        LeaderboardReadRequest r;
        r.Clear();
        r.board = b;
        r.scope = kind;
        r.first = first;
        r.count = count;
        for (int i = 0; i < rows; ++i) {
            LeaderboardRow row = {};
            row.rank = static_cast<uint32_t>(i + 1);
            row.score = static_cast<uint64_t>(1000 - i);
            r.rows.Append(row);
        }
        return r;
    };
    // A descriptor made here and not among the platform's boards, so the tracker has no list for
    // it.
    LeaderboardDescriptor stranger(9999);
    LeaderboardDescriptor* first = GetTotalLeaderboard(0);
    struct Case {
        const char* name;
        LeaderboardDescriptor* board;
        uint32_t kind;
        uint32_t first;
        uint32_t count;
        int rows;
        uint32_t cached;  // rows in the list afterwards (board 0, kind 0; else the list named)
    };
    // The cases share one tracker and must stay in this order, since each expected count builds on
    // the last: 5 rows stored, still 5 after a read that starts at 10, capped at 10 out of 12,
    // replaced by 2, and then 2 to the end because the remaining requests are ignored.
    const Case cases[] = {
        {"five rows", first, 0, 0, 5, 5, 5},       {"from position 10", first, 0, 10, 3, 3, 5},
        {"twelve rows", first, 0, 0, 12, 12, 10},  {"fewer rows than the count", first, 0, 0, 8, 2, 2},
        {"an unknown kind", first, 7, 0, 4, 4, 2}, {"an unknown board", &stranger, 0, 0, 4, 4, 2},
        {"no board", nullptr, 0, 0, 4, 4, 2},
    };
    for (const Case& c : cases) {
        LeaderboardReadRequest r = request(c.board, c.kind, c.first, c.count, c.rows);
        tracker.OnLeaderboardReadDone(&r);
        EXPECT_EQ(tracker.GetCachedScores(first, 0)->count, c.cached) << c.name;
        // The other kinds of the board must stay empty throughout, so no request ends up in the
        // wrong list.
        for (int kind = 1; kind < 3; ++kind)
            EXPECT_EQ(tracker.GetCachedScores(first, kind)->count, 0u) << c.name << " kind " << kind;
    }
    // The list still holds the two rows of the last accepted request, scored 1000 and 999.
    EXPECT_EQ(tracker.GetCachedScores(first, 0)->rows[1].score, 999u);
    EXPECT_EQ(tracker.GetCachedScores(&stranger, 0), nullptr);

    tracker.AddTime(0.25f);
    tracker.AddTime(0.5f);
    EXPECT_FLOAT_EQ(tracker.GetElapsed(), 0.75f);
}
