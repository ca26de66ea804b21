#pragma once
// Small rules the reactions of several beat types share.

class BeatInstance;

// The perfect-mode rule: with "Debug - PerfectMode" set, a placement flagged
// beat counts any contact or hit as a success.
bool IsBeatPerfectModeSuccess(const BeatInstance* instance);
// The player's x lies beyond the beat's x + its bounds' right edge - margin
// (units); false without a player.
bool IsBeatPassedBy(const BeatInstance* instance, int playerIndex, float margin);
// The margin of the passed test of most beats.
constexpr float kBeatPassMargin = 0.2666667f;
// The small rumble of a beat on the player's input slot: "Rumble - Small
// Magnitude" for "Rumble - Small Duration" beats of "Timing - LevelBPM".
void RumbleBeatSmall(int playerIndex);
