#pragma once
// What the obstacle, blockable and hazard families share: the run speed, the
// game clock's beat and bar, the first active runner, the retro-world and
// boss-level tests, the success note, the score and the bonk. Main thread only.

#include <cstdint>

class BeatInstance;
class BeatTemplate;

// How a success note is played: on the next beat, half beat or quarter
// beat; any other value at once.
enum BeatNoteTiming : int32_t {
    kBeatNoteNow = 0,
    kBeatNoteOnBeat = 1,
    kBeatNoteOnHalfBeat = 2,
    kBeatNoteOnQuarterBeat = 3,
};

// Volume key of the beats' notes.
constexpr int kBeatNoteVolumeKey = 1;

// "Timing - LevelSpeedX" x "Timing - LevelBPM" / 60, units per second.
float GetBeatRunSpeed();
// The game beat clock's seconds per beat and per bar (160 BPM, 4 beats a bar without the clock).
float GetBeatSecondsPerBeat();
float GetBeatSecondsPerBar();

// The world-3 boss's fire cue for a beat distanceAhead of the runner: raised
// in the one frame whose closing crosses 1.5 beats of the beat's travel
// before it is the boss's fire distance ahead. Nothing without that world's boss.
void CueCyberBossFire(const BeatInstance* instance, float distanceAhead);

// The first active player's x into out; false (out untouched) when no player
// is active or the active one has no runner in its slot.
bool GetFirstRunnerX(float* out);

// The current world is a main world (below 5) on its level 19.
bool IsBossLevelCurrent();

// The note player's pick for a beat at height y (kind 0); -1 without a sound manager.
int PickBeatNote(float y, int playerIndex);
// The level volume of key; 1 without a sound manager.
float GetBeatLevelVolume(int key);
// Plays note at volume by timing (BeatNoteTiming); nothing without a sound manager.
void PlayBeatNote(int note, float volume, int32_t timing);
// The note of a blocked beat's impact and arrival, on the half beat: the
// pick at key 1's volume, or none (-1) at volume 1 in the retro worlds.
void PlayBeatImpactNote(float y, int playerIndex);

// 2 pi / period, radians per second, for a bob or bounce period in seconds
// from a file: 0 (no bob) for a period that is not above 0 or gives no finite
// frequency, which would otherwise make every position not a number.
float GetBobFrequency(float period);

// points to the player's run record (the mode multiplier applies); nothing without one.
void AddBeatScore(int playerIndex, int32_t points);
// The bonk: the player's hit and bonk flags; nothing without a runner.
void BonkBeatPlayer(int playerIndex);
// The lifetime counters the families add to (player 0's count).
enum BeatStatistic : int {
    kBeatStatisticJumpedOver,
    kBeatStatisticSlidUnder,
    kBeatStatisticBlocked,
    kBeatStatisticKicked,
    kBeatStatisticSlideKicked,
};
void CountBeatStatistic(BeatStatistic statistic, int playerIndex);

// The perfect-mode rule: "Debug - PerfectMode" set and the beat placed by the level.
bool IsPerfectModeBeat(const BeatInstance* instance);

// One model of every scene of the template's group, in order, for the
// instance (the families that keep every variant of a group).
void AddEveryScenePart(const BeatTemplate* beatTemplate, int group, BeatInstance* instance);
