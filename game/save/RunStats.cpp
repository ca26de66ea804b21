/*
 * Times player 0's movement during a level and adds it to the lifetime statistics, granting
 * rewards and achievements as totals pass their steps. Reset opens the level, Update advances the
 * running timer, a state change flushes the other timers before starting its own, and FlushLevel
 * closes the level. They share g_run, whose active flag makes Update and the state handlers do
 * nothing outside that span. Seconds reach the save when a timer is flushed, so Reset without
 * FlushLevel first discards the current span.
 */
#include "game/save/RunStats.h"

#include "game/levels/CurrentWorld.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/Achievements.h"
#include "game/save/SaveGame.h"

namespace {

// Units run or slid per second.
constexpr float kDistancePerSecond = 10.666667f;
constexpr float kMarathon = 42195.0f;
constexpr int kMarathonAchievement = 20;
constexpr uint32_t kManyDances = 99;
constexpr int kDancesAchievement = 16;

struct Timer {
    float seconds;
    bool running;
};

// State of one level. The streak counts dances since the last hit or the level start; running or
// jumping between them does not end it.
struct RunState {
    bool active = false;
    uint32_t streak = 0;
    Timer timers[kRunTimerCount] = {};
    float levelTime = 0.0f;
    uint32_t finishes = 0;
};
RunState g_run;

struct TotalTime {
    double seconds = 0.0;
};
// Kept out of g_run because it spans levels and Reset must not clear it.
TotalTime g_totalTime;

// A reward and the count or time that earns it.
struct Step {
    float threshold;
    int reward;
};

// The reward of the highest step passed (more than its threshold; at least
// the last one's when inclusiveLast); steps from the highest down.
template <size_t N>
void UnlockHighest(const Step (&steps)[N], float value, bool inclusiveLast) {
    for (size_t i = 0; i < N; ++i) {
        const bool last = i + 1 == N;
        // With kDanceRewards, 100 dances give reward 43, while 99 and 50 both give 41. Lower steps
        // are not granted along with the highest, which works because the counters rise by one and
        // meet the steps in turn.
        const bool passed = last && inclusiveLast ? value >= steps[i].threshold : value > steps[i].threshold;
        if (passed) {
            SaveGame::UnlockReward(steps[i].reward);
            return;
        }
    }
}

// The reward of every step reached (at least the threshold).
template <size_t N>
void UnlockEveryReached(const Step (&steps)[N], float value) {
    // One flush can carry the total past several steps: dancing from 50 to 950 seconds grants both
    // 40 and 42.
    for (const Step& step : steps)
        if (value >= step.threshold) SaveGame::UnlockReward(step.reward);
}

// The reward of the highest step reached (at least the threshold).
template <size_t N>
void UnlockHighestReached(const Step (&steps)[N], float value) {
    for (const Step& step : steps) {
        // The first match ends the search, so the table must run from the highest step down: 350
        // seconds in the air match 300 and grant reward 13.
        if (value >= step.threshold) {
            SaveGame::UnlockReward(step.reward);
            return;
        }
    }
}

const Step kDanceTimeRewards[] = {{3600, 48}, {2700, 46}, {1800, 44}, {900, 42}, {60, 40}};
const Step kAirTimeRewards[] = {{3600, 19}, {1800, 17}, {900, 15}, {300, 13}, {60, 11}};
// More than the count; the last step is "50 or more".
const Step kDanceRewards[] = {{4999, 49}, {999, 47}, {499, 45}, {99, 43}, {50, 41}};
const Step kJumpRewards[] = {{9999, 18}, {4999, 16}, {999, 14}, {499, 12}, {99, 10}};
const Step kJumpedOverRewards[] = {{999, 29}, {499, 26}, {99, 23}, {50, 20}};
const Step kSlidUnderRewards[] = {{499, 27}, {99, 24}, {50, 21}};
const Step kBlockedRewards[] = {{499, 28}, {99, 25}, {50, 22}};
const Step kKickedRewards[] = {{499, 39}, {199, 36}, {99, 33}, {50, 30}};
const Step kSlideKickedRewards[] = {{199, 38}, {99, 35}, {50, 32}};
const Step kTrampolineRewards[] = {{199, 37}, {99, 34}, {50, 31}};

bool Counts(int player) { return player == 0 && g_run.active; }

// A timer that already runs is left alone, so repeated events of one state extend the span instead
// of restarting it.
void StartTimer(int timer) {
    Timer& t = g_run.timers[timer];
    if (t.running) return;
    t.seconds = 0.0f;
    t.running = true;
}

// Returning early for a stopped timer makes a span count once, however often it is flushed. Three
// seconds of running add 32 units to the distance. The seconds stay readable until the next start.
void FlushTimer(int timer) {
    Timer& t = g_run.timers[timer];
    if (!t.running) return;
    t.running = false;
    GameStatistics& stats = *SaveGame::GetStatistics();
    switch (timer) {
        case kRunTimerRunning:
            stats.distanceRun += kDistancePerSecond * t.seconds;
            stats.runSeconds += t.seconds;
            if (stats.distanceRun >= kMarathon) UnlockAchievement(kMarathonAchievement);
            break;
        case kRunTimerSliding:
            stats.distanceSlid += kDistancePerSecond * t.seconds;
            stats.slideSeconds += t.seconds;
            break;
        case kRunTimerDancing:
            stats.danceSeconds += t.seconds;
            UnlockEveryReached(kDanceTimeRewards, stats.danceSeconds);
            break;
        default:
            stats.airSeconds += t.seconds;
            UnlockHighestReached(kAirTimeRewards, stats.airSeconds);
            break;
    }
}

void FlushTimers(int a, int b, int c) {
    FlushTimer(a);
    FlushTimer(b);
    FlushTimer(c);
}

// The -1 picks the image's current difficulty. Null when world, level or difficulty lies outside
// the image, hence the checks at the callers.
SaveLevelResult* CurrentResult() {
    return SaveGame::GetLevelResult(GetCurrentWorldIndex(), GetCurrentLevelIndex(), -1);
}

// Both states belong to one jump, so going from one to the other is not counted again.
bool IsJump(int state) { return state == kMoveJumping || state == kMoveBoostAir; }

// One more on a beat counter of player 0, and the reward of the highest step passed.
template <size_t N>
void Count(int player, uint32_t GameStatistics::*counter, const Step (&steps)[N]) {
    // The active flag is not checked here, unlike in Counts. The tables passed in end with a step
    // of 50, taken inclusively, so the 50th event earns it and the 100th earns the step before it.
    if (player != 0) return;
    uint32_t& value = SaveGame::GetStatistics()->*counter;
    ++value;
    UnlockHighest(steps, static_cast<float>(value), true);
}

}  // namespace

namespace RunStats {

void Init() {
    for (Timer& timer : g_run.timers) timer = Timer();
}

void Reset() {
    g_run.levelTime = 0.0f;
    g_run.active = true;
    g_run.streak = 0;
    g_run.finishes = 0;
    for (Timer& timer : g_run.timers) timer = Timer();
}

void Update(float dt) {
    if (!g_run.active) return;
    g_run.levelTime += dt;
    // At most one timer runs at a time, since the handlers flush the other three before starting
    // one.
    for (Timer& timer : g_run.timers)
        if (timer.running) timer.seconds += dt;
}

void CountFinish() { ++g_run.finishes; }

// Call once per Reset: the level time is not cleared, so a second call would add it again to the
// statistics and the character.
void FlushLevel() {
    for (int timer = 0; timer < kRunTimerCount; ++timer) FlushTimer(timer);
    if (SaveLevelResult* result = CurrentResult())
        if (g_run.finishes > result->mostFinishes) result->mostFinishes = g_run.finishes;
    SaveGame::GetStatistics()->levelSeconds += g_run.levelTime;
    if (SaveCharacterRecord* character = SaveGame::GetCharacterRecord(static_cast<int>(Players::GetCharacter(0))))
        character->playSeconds += g_run.levelTime;
    g_run.active = false;
}

void AddQuitTime() {
    if (SaveLevelResult* result = CurrentResult()) result->quitSeconds += g_run.levelTime;
}

void OnPlayerMoveStateChanged(int player, int oldState, int newState) {
    if (!Counts(player)) return;
    GameStatistics& stats = *SaveGame::GetStatistics();
    switch (newState) {
        case kMoveRunning:
            FlushTimers(kRunTimerSliding, kRunTimerDancing, kRunTimerAir);
            StartTimer(kRunTimerRunning);
            break;
        case kMoveDancing:
            if (oldState != kMoveDancing) {
                ++g_run.streak;
                ++stats.dances;
                if (g_run.streak > stats.longestDanceCombo) stats.longestDanceCombo = g_run.streak;
                UnlockHighest(kDanceRewards, static_cast<float>(stats.dances), true);
                if (stats.dances > kManyDances) UnlockAchievement(kDancesAchievement);
            }
            FlushTimers(kRunTimerRunning, kRunTimerSliding, kRunTimerAir);
            StartTimer(kRunTimerDancing);
            break;
        case kMoveLoopRunning:
            if (oldState != kMoveLoopRunning) ++stats.loopsRun;
            // The running timer goes on through the loop.
            FlushTimers(kRunTimerSliding, kRunTimerDancing, kRunTimerAir);
            // No timer is started, so a loop entered from a jump adds to none of the four.
            break;
        case kMoveJumping:
        case kMoveBoostAir:
            if (!IsJump(oldState)) {
                ++stats.jumps;
                UnlockHighest(kJumpRewards, static_cast<float>(stats.jumps), false);
            }
            FlushTimers(kRunTimerRunning, kRunTimerSliding, kRunTimerDancing);
            StartTimer(kRunTimerAir);
            break;
        // An air time without being a jump.
        case kMoveSuperJumpLow:
        case kMoveSuperJumpHigh:
        case kMoveSuperJumpLong:
        case kMoveFanLift:
            FlushTimers(kRunTimerRunning, kRunTimerSliding, kRunTimerDancing);
            StartTimer(kRunTimerAir);
            break;
        default:
            break;
    }
}

// Leaving a slide is not handled here; the sliding timer runs until a move state or FlushLevel
// flushes it.
void OnPlayerActStateChanged(int player, int, int newState) {
    if (!Counts(player)) return;
    if (newState != kActStateSliding && newState != kActStateSlideKicking) return;
    FlushTimers(kRunTimerRunning, kRunTimerDancing, kRunTimerAir);
    StartTimer(kRunTimerSliding);
}

void BreakStreak(int player) {
    if (!Counts(player)) return;
    g_run.streak = 0;
    if (SaveLevelResult* result = CurrentResult()) ++result->hits;
}

void CountObstacleJumpedOver(int player) { Count(player, &GameStatistics::obstaclesJumpedOver, kJumpedOverRewards); }
void CountObstacleSlidUnder(int player) { Count(player, &GameStatistics::obstaclesSlidUnder, kSlidUnderRewards); }
void CountBeatBlocked(int player) { Count(player, &GameStatistics::beatsBlocked, kBlockedRewards); }
void CountObstacleKicked(int player) { Count(player, &GameStatistics::obstaclesKicked, kKickedRewards); }
void CountObstacleSlideKicked(int player) { Count(player, &GameStatistics::obstaclesSlideKicked, kSlideKickedRewards); }
void CountTrampolineJumpedOn(int player) { Count(player, &GameStatistics::trampolinesJumpedOn, kTrampolineRewards); }

bool IsActive() { return g_run.active; }
float GetLevelTime() { return g_run.levelTime; }
uint32_t GetFinishes() { return g_run.finishes; }
uint32_t GetDanceStreak() { return g_run.streak; }

float GetTimerSeconds(int timer) { return timer >= 0 && timer < kRunTimerCount ? g_run.timers[timer].seconds : 0.0f; }

bool IsTimerRunning(int timer) { return timer >= 0 && timer < kRunTimerCount && g_run.timers[timer].running; }

}  // namespace RunStats

void AddTotalPlayTime(double seconds) {
    float& stored = SaveGame::GetStatistics()->totalSeconds;
    // An image put in place since the last addition brings its own total.
    if (stored != static_cast<float>(g_totalTime.seconds)) g_totalTime.seconds = stored;
    g_totalTime.seconds += seconds;
    // The rounded copy is also the mark that the next call compares with. In a float sum,
    // neighbouring values at 1048576 seconds are 0.125 apart, and a frame of 0.016 would round
    // away.
    stored = static_cast<float>(g_totalTime.seconds);
}

// Changes nothing: after the image was replaced it answers the stored float, and AddTotalPlayTime
// brings the double sum into line later.
double GetTotalPlayTime() {
    const float stored = SaveGame::GetStatistics()->totalSeconds;
    return stored == static_cast<float>(g_totalTime.seconds) ? g_totalTime.seconds : stored;
}
