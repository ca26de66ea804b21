// The run statistics: which of the four timers the runner's states start
// and flush, what each flush adds to the lifetime statistics and the
// rewards and achievements they grant, the beat counters, the level's own
// figures at its end, and the total play time.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/levels/play/Worlds.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/zavuzi/PlayerCharacters.h"
#include "tests/game/save/SaveFixture.h"

namespace {

// Drives the run statistics by hand: a test reports state changes of player 0, lets time pass, and
// then reads what has reached the save image and which popups and achievements the base fixture
// recorded. Seconds collect in a timer first and move to the lifetime statistics when a state
// change or the end of the level flushes it, so most checks come in pairs, before and after a
// flush. The run's own state is global, so SetUp starts a new run and TearDown ends it, and tests
// that need a clean start midway reset both the image and the run.
class RunStatistics : public SaveFixture {
protected:
    // The base goes first because it resets the save image, which would wipe the difficulty set
    // here. World 2, level 3 and difficulty 1 are the result that Current reads, so the two must
    // change together.
    void SetUp() override {
        SaveFixture::SetUp();
        CreateWorlds();
        SetCurrentWorldIndex(2);
        SetCurrentLevelIndex(3);
        SaveGame::SetDifficulty(1);
        RunStats::Init();
        RunStats::Reset();
    }
    // The run is emptied before it is ended, so no seconds left over from the test are flushed.
    // This happens while the worlds and the character list still exist.
    void TearDown() override {
        RunStats::Reset();
        RunStats::FlushLevel();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        SaveFixture::TearDown();
    }
    static GameStatistics& Stats() { return *SaveGame::GetStatistics(); }
    // The result of the level and difficulty chosen in SetUp, where the end of the level stores
    // its own figures.
    static SaveLevelResult& Current() { return *SaveGame::GetLevelResult(2, 3, 1); }
    // Lists the running timers in ascending order, so a test can compare the whole set at once and
    // notice a timer that should have stopped.
    static std::vector<int> Running() {
        std::vector<int> running;
        for (int t = 0; t < kRunTimerCount; ++t)
            if (RunStats::IsTimerRunning(t)) running.push_back(t);
        return running;
    }
    // Looks at the recorded popups, not at the reward flags in the image, so it answers for the
    // time since the list was last cleared.
    static bool Granted(int reward) { return std::find(Popups().begin(), Popups().end(), reward) != Popups().end(); }
    static bool Achieved(int number) {
        return std::find(Achievements().begin(), Achievements().end(), number) != Achievements().end();
    }
    // Enters a move state from another and stays in it for seconds.
    static void Move(int from, int to, float seconds) {
        // The change is reported before the time passes, so the seconds belong to the state
        // entered and not to the one left.
        RunStats::OnPlayerMoveStateChanged(0, from, to);
        RunStats::Update(seconds);
    }
};

// Serves as the neutral state for both move and act changes.
constexpr int kIdle = 0;

}  // namespace

TEST_F(RunStatistics, StatesStartAndFlushTheTimers) {
    struct Case {
        const char* name;
        bool act;  // an act state change rather than a move state change
        int from;
        int to;
        std::vector<int> running;  // after the change, from a running timer 0
        uint32_t jumps;
        uint32_t dances;
        uint32_t loops;
    };
    // Only the move into kMoveJumping or 21 from a state that is no jump counts as a jump; going
    // from one to the other does not. The super jump, states 6 and 7 and the fan lift run the air
    // timer without adding to the jumps.
    const std::vector<Case> cases = {
        {"running", false, kIdle, kMoveRunning, {kRunTimerRunning}, 0, 0, 0},
        {"dancing", false, kMoveRunning, kMoveDancing, {kRunTimerDancing}, 0, 1, 0},
        {"loop", false, kMoveRunning, kMoveLoopRunning, {kRunTimerRunning}, 0, 0, 1},
        {"jumping", false, kMoveRunning, kMoveJumping, {kRunTimerAir}, 1, 0, 0},
        {"jumping 21", false, kMoveRunning, 21, {kRunTimerAir}, 1, 0, 0},
        {"jump to jump", false, kMoveJumping, 21, {kRunTimerAir}, 0, 0, 0},
        {"super jump", false, kMoveRunning, kMoveSuperJumpLow, {kRunTimerAir}, 0, 0, 0},
        {"state 6", false, kMoveRunning, 6, {kRunTimerAir}, 0, 0, 0},
        {"state 7", false, kMoveRunning, 7, {kRunTimerAir}, 0, 0, 0},
        {"fan lift", false, kMoveRunning, kMoveFanLift, {kRunTimerAir}, 0, 0, 0},
        {"other state", false, kMoveRunning, 9, {kRunTimerRunning}, 0, 0, 0},
        {"sliding", true, kIdle, kActStateSliding, {kRunTimerSliding}, 0, 0, 0},
        {"slide kick", true, kIdle, kActStateSlideKicking, {kRunTimerSliding}, 0, 0, 0},
        {"kicking", true, kIdle, 2, {kRunTimerRunning}, 0, 0, 0},
    };
    // The lifetime counters and the run are both reset for each case, so the expected counts are
    // absolute. Two seconds of running come first, to show whether the change flushes that timer
    // or leaves it going.
    for (const Case& c : cases) {
        ResetSaveGameData(*SaveGame::GetData());
        RunStats::Reset();
        Move(kIdle, kMoveRunning, 2.0f);
        if (c.act) {
            RunStats::OnPlayerActStateChanged(0, c.from, c.to);
        } else {
            RunStats::OnPlayerMoveStateChanged(0, c.from, c.to);
        }
        EXPECT_EQ(Running(), c.running) << c.name;
        EXPECT_EQ(Stats().jumps, c.jumps) << c.name;
        EXPECT_EQ(Stats().dances, c.dances) << c.name;
        EXPECT_EQ(Stats().loopsRun, c.loops) << c.name;
        // The running timer's two seconds reach the statistics only when it is flushed.
        const bool flushed = std::find(c.running.begin(), c.running.end(), kRunTimerRunning) == c.running.end();
        EXPECT_EQ(Stats().runSeconds, flushed ? 2.0f : 0.0f) << c.name;
        // Distance follows from the flushed time at about 10.67 units a second: 2 seconds give
        // 21.333334.
        EXPECT_FLOAT_EQ(Stats().distanceRun, flushed ? 21.333334f : 0.0f) << c.name;
    }

    // Other players and a finished level are not counted.
    ResetSaveGameData(*SaveGame::GetData());
    RunStats::Reset();
    RunStats::OnPlayerMoveStateChanged(1, kIdle, kMoveJumping);
    RunStats::OnPlayerActStateChanged(2, kIdle, kActStateSliding);
    EXPECT_TRUE(Running().empty());
    // Ending the level makes the run inactive. The jump and the five seconds that follow must then
    // leave the timers, the jump count and the level time untouched.
    RunStats::FlushLevel();
    RunStats::OnPlayerMoveStateChanged(0, kIdle, kMoveJumping);
    RunStats::Update(5.0f);
    EXPECT_TRUE(Running().empty());
    EXPECT_EQ(Stats().jumps, 0u);
    EXPECT_EQ(RunStats::GetLevelTime(), 0.0f);
}

TEST_F(RunStatistics, TimersKeepTheirTimeUntilFlushed) {
    Move(kIdle, kMoveRunning, 1.5f);
    Move(kMoveRunning, kMoveDancing, 0.5f);
    // Re-entering the dance neither counts it nor restarts its timer.
    Move(kMoveDancing, kMoveDancing, 0.25f);
    EXPECT_EQ(Stats().dances, 1u);
    // 0.5 and 0.25 seconds add up in one timer, as the dance was entered again without a flush
    // between them.
    EXPECT_FLOAT_EQ(RunStats::GetTimerSeconds(kRunTimerDancing), 0.75f);
    RunStats::OnPlayerActStateChanged(0, kIdle, kActStateSliding);
    RunStats::Update(2.0f);
    Move(kIdle, kMoveJumping, 1.0f);
    // Each value was written when the next timer took over: running by the dance, dancing by the
    // slide, sliding by the jump. The jump's own second still sits in its timer.
    EXPECT_FLOAT_EQ(Stats().runSeconds, 1.5f);
    EXPECT_FLOAT_EQ(Stats().danceSeconds, 0.75f);
    EXPECT_FLOAT_EQ(Stats().slideSeconds, 2.0f);
    EXPECT_FLOAT_EQ(Stats().distanceSlid, 21.333334f);
    EXPECT_EQ(Stats().airSeconds, 0.0f) << "still in the air";

    RunStats::CountFinish();
    RunStats::CountFinish();
    // A stored best of 1 lies below the two finishes just counted, so the flush has to raise it to
    // 2.
    Current().mostFinishes = 1;
    // The character changes after all the time has passed. The whole level time still goes to
    // character 5, so the flush credits the character chosen at that moment.
    SetPlayerCharacter(0, 5, 0, true);
    const float levelTime = RunStats::GetLevelTime();
    // The level time runs across all the states: 1.5 + 0.5 + 0.25 + 2 + 1 = 5.25 seconds.
    EXPECT_FLOAT_EQ(levelTime, 5.25f);
    RunStats::FlushLevel();
    EXPECT_FALSE(RunStats::IsActive());
    EXPECT_FLOAT_EQ(Stats().airSeconds, 1.0f);
    EXPECT_EQ(Current().mostFinishes, 2u);
    EXPECT_FLOAT_EQ(Stats().levelSeconds, levelTime);
    EXPECT_FLOAT_EQ(SaveGame::GetCharacterRecord(5)->playSeconds, levelTime);
    EXPECT_EQ(SaveGame::GetCharacterRecord(0)->playSeconds, 0.0f);
    // The level time outlives the flush, and each call adds it once more: two calls give 10.5
    // seconds.
    RunStats::AddQuitTime();
    RunStats::AddQuitTime();
    EXPECT_FLOAT_EQ(Current().quitSeconds, 2 * levelTime);
    SetPlayerCharacter(0, 0, 0, true);

    // Fewer finishes than the best start keep the best.
    RunStats::Reset();
    RunStats::CountFinish();
    RunStats::FlushLevel();
    EXPECT_EQ(Current().mostFinishes, 2u);
}

TEST_F(RunStatistics, TimeRewardsAndTheMarathon) {
    // 1000 seconds in the air at once from below a minute: only the highest reward reached.
    Stats().airSeconds = 50.0f;
    // The reward is decided at the flush, which the next change triggers: 50 + 1000 = 1050
    // seconds. The exact comparison also shows that the single jump grants nothing.
    Move(kIdle, kMoveJumping, 1000.0f);
    Move(kMoveJumping, kMoveRunning, 0.0f);
    EXPECT_EQ(Popups(), std::vector<int>{15});

    // 1000 seconds of dancing: every reward reached.
    Popups().clear();
    Move(kMoveRunning, kMoveDancing, 1000.0f);
    Move(kMoveDancing, kMoveRunning, 0.0f);
    EXPECT_TRUE(Granted(40) && Granted(42)) << Popups().size();
    EXPECT_FALSE(Granted(44));

    EXPECT_FALSE(Achieved(20));
    // Set directly to spare more than an hour of simulated running. A quarter second adds about
    // 2.67, so the first flush reaches 42192.67 and the second 42195.33, one on each side of the
    // achievement's limit.
    Stats().distanceRun = 42190.0f;
    Move(kMoveRunning, kMoveRunning, 0.25f);
    Move(kMoveRunning, kMoveJumping, 0.0f);
    EXPECT_FALSE(Achieved(20)) << "42192.67 is short of it";
    Move(kMoveJumping, kMoveRunning, 0.25f);
    Move(kMoveRunning, kMoveJumping, 0.0f);
    EXPECT_TRUE(Achieved(20));
}

TEST_F(RunStatistics, DanceAndJumpCounts) {
    struct Case {
        int state;
        // A pointer to member lets one loop body set and check either counter.
        uint32_t GameStatistics::*counter;
        uint32_t before;  // the count before this one
        std::vector<int> rewards;
        bool danceAchievement;
    };
    // The counts next to a limit show where it lies: 48 becomes 49 and grants nothing, 49 becomes
    // 50 and grants 41. The large counts, such as 5000 becoming 5001, show that a limit already
    // passed still grants its reward, and that the lower ones are not granted along with it.
    const Case cases[] = {
        {kMoveDancing, &GameStatistics::dances, 48, {}, false},
        {kMoveDancing, &GameStatistics::dances, 49, {41}, false},
        {kMoveDancing, &GameStatistics::dances, 99, {43}, true},
        {kMoveDancing, &GameStatistics::dances, 5000, {49}, true},
        {kMoveJumping, &GameStatistics::jumps, 99, {10}, false},
        {kMoveJumping, &GameStatistics::jumps, 98, {}, false},
        {kMoveJumping, &GameStatistics::jumps, 1000, {14}, false},
        {kMoveJumping, &GameStatistics::jumps, 10000, {18}, false},
    };
    for (const Case& c : cases) {
        ResetSaveGameData(*SaveGame::GetData());
        Popups().clear();
        Achievements().clear();
        Stats().*c.counter = c.before;
        RunStats::OnPlayerMoveStateChanged(0, kMoveRunning, c.state);
        EXPECT_EQ(Stats().*c.counter, c.before + 1) << c.before;
        EXPECT_EQ(Popups(), c.rewards) << c.state << " " << c.before;
        EXPECT_EQ(Achieved(16), c.danceAchievement) << c.before;
    }

    // The streak: dances since the last hit, and the longest one kept.
    ResetSaveGameData(*SaveGame::GetData());
    // The loop above danced without resetting the run, so the streak has to start again from zero
    // here.
    RunStats::Reset();
    // The previous state is taken from the call, so three reports of running to dancing are three
    // dances although nothing came between them.
    for (int i = 0; i < 3; ++i) RunStats::OnPlayerMoveStateChanged(0, kMoveRunning, kMoveDancing);
    EXPECT_EQ(RunStats::GetDanceStreak(), 3u);
    RunStats::BreakStreak(1);
    EXPECT_EQ(RunStats::GetDanceStreak(), 3u) << "another player's hit";
    RunStats::BreakStreak(0);
    RunStats::BreakStreak(0);
    EXPECT_EQ(RunStats::GetDanceStreak(), 0u);
    // Two hits, not three: the other player's hit is left out, while a hit with the streak already
    // at zero still counts.
    EXPECT_EQ(Current().hits, 2u);
    RunStats::OnPlayerMoveStateChanged(0, kMoveRunning, kMoveDancing);
    // The new streak is only 1, so the longest stays 3, while the lifetime count goes on to 4.
    EXPECT_EQ(Stats().longestDanceCombo, 3u);
    EXPECT_EQ(Stats().dances, 4u);
}

TEST_F(RunStatistics, BeatCounters) {
    struct Case {
        // The argument is the player number; only player 0 is counted.
        void (*count)(int);
        uint32_t GameStatistics::*counter;
        std::vector<std::pair<uint32_t, int>> steps;  // the count reached and its reward
    };
    const Case cases[] = {
        {RunStats::CountObstacleJumpedOver,
         &GameStatistics::obstaclesJumpedOver,
         {{50, 20}, {100, 23}, {500, 26}, {1000, 29}}},
        {RunStats::CountObstacleSlidUnder, &GameStatistics::obstaclesSlidUnder, {{50, 21}, {100, 24}, {500, 27}}},
        {RunStats::CountBeatBlocked, &GameStatistics::beatsBlocked, {{50, 22}, {100, 25}, {500, 28}}},
        {RunStats::CountObstacleKicked, &GameStatistics::obstaclesKicked, {{50, 30}, {100, 33}, {200, 36}, {500, 39}}},
        {RunStats::CountObstacleSlideKicked, &GameStatistics::obstaclesSlideKicked, {{50, 32}, {100, 35}, {200, 38}}},
        {RunStats::CountTrampolineJumpedOn, &GameStatistics::trampolinesJumpedOn, {{50, 31}, {100, 34}, {200, 37}}},
    };
    // Counted whether the level runs or not.
    RunStats::FlushLevel();
    for (const Case& c : cases) {
        for (const auto& step : c.steps) {
            // Every other reward held already: a popup can only be this one's.
            ResetSaveGameData(*SaveGame::GetData());
            for (uint8_t& reward : SaveGame::GetData()->rewards) reward = 1;
            SaveGame::GetData()->rewards[step.second] = 0;
            // Starting two below the limit lets the first call stop just short of it and the
            // second land on it, for example 48, 49, 50.
            Stats().*c.counter = step.first - 2;
            Popups().clear();
            c.count(0);
            EXPECT_TRUE(Popups().empty()) << step.first - 1;
            c.count(0);
            EXPECT_EQ(Popups(), std::vector<int>{step.second}) << step.first;
        }
        // Taken after the last step, so the calls for players 1 and 3 are compared with a counter
        // known to move for player 0.
        const uint32_t before = Stats().*c.counter;
        c.count(1);
        c.count(3);
        EXPECT_EQ(Stats().*c.counter, before) << "other players";
    }
}

TEST_F(RunStatistics, TotalPlayTimeKeepsGrowing) {
    // Past 145 hours a float sum of frame times no longer moves.
    Stats().totalSeconds = 600000.0f;
    // At this size neighbouring floats are 0.0625 apart, and a frame of 0.0167 is less than half
    // of that, so it would be rounded away. The running total must therefore be kept in double
    // precision.
    for (int frame = 0; frame < 3600; ++frame) AddTotalPlayTime(1.0 / 60.0);
    EXPECT_NEAR(GetTotalPlayTime(), 600060.0, 1e-6);
    // The stored float can only follow in steps of 0.0625, hence the wider tolerance.
    EXPECT_NEAR(Stats().totalSeconds, 600060.0f, 0.07f);

    // A new image brings its own total.
    ResetSaveGameData(*SaveGame::GetData());
    // The sum kept so far must be dropped when the image no longer matches it; otherwise this
    // would read 600062.5.
    AddTotalPlayTime(2.5);
    EXPECT_EQ(Stats().totalSeconds, 2.5f);
    // A total written straight into the image, as a load would do, is picked up by the next read
    // and then added to.
    Stats().totalSeconds = 100.0f;
    EXPECT_EQ(GetTotalPlayTime(), 100.0);
    AddTotalPlayTime(0.5);
    EXPECT_EQ(Stats().totalSeconds, 100.5f);
}
