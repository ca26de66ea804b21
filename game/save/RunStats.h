#pragma once
// Player 0's run in the level being played, as the lifetime statistics see
// it: four timers (running, sliding, dancing, in the air) started and
// flushed by the runner's state changes, the dance streak, the level time
// and the finishes. Timers are flushed into the save's statistics, whose
// totals grant rewards and achievements. Times are in seconds of the game's
// own clock. Main thread only.

#include <cstdint>

#include "game/levels/PlayerStateIds.h"

constexpr int kRunTimerRunning = 0;
constexpr int kRunTimerSliding = 1;
constexpr int kRunTimerDancing = 2;
constexpr int kRunTimerAir = 3;
constexpr int kRunTimerCount = 4;

namespace RunStats {

// Game start-up: the timers cleared.
void Init();
// Level start: active, level time, streak and finishes 0, timers cleared and stopped.
void Reset();
// While active: dt seconds more on the level time and on every running timer.
void Update(float dt);
// The level was finished once more.
void CountFinish();
// Level end: every timer flushed; the current level's result keeps its most
// finishes, the statistics and player 0's character the level time; inactive.
void FlushLevel();
// Leaving the level from the pause menu: the level time is added to the
// current result's seconds played when quitting.
void AddQuitTime();

// The runner's events; only player 0's count, and only while active.
void OnPlayerMoveStateChanged(int player, int oldState, int newState);
void OnPlayerActStateChanged(int player, int oldState, int newState);
// A hit: the streak ends and the current result counts one more hit.
void BreakStreak(int player);

// The beats' counters: player 0's count, active or not.
void CountObstacleJumpedOver(int player);
void CountObstacleSlidUnder(int player);
void CountBeatBlocked(int player);
void CountObstacleKicked(int player);
void CountObstacleSlideKicked(int player);
void CountTrampolineJumpedOn(int player);

bool IsActive();
float GetLevelTime();
uint32_t GetFinishes();
uint32_t GetDanceStreak();
// Timer 0 to 3 (kRunTimerRunning ...); 0 and false for other indices.
float GetTimerSeconds(int timer);
bool IsTimerRunning(int timer);

}  // namespace RunStats

// The lifetime play time, the statistics' total seconds: summed in double
// precision and stored as the image's float after every addition, so that
// it keeps growing long after a float sum of frame times would stop. A new
// image (loaded, converted or reset) is picked up at the next addition.
void AddTotalPlayTime(double seconds);
double GetTotalPlayTime();
