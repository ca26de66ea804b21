#pragma once
// The run speed the physics layer's probes predict with, from the level's
// tuning as it stands at each call (a tuning file loaded, or a value changed
// while the game runs, takes effect at the next call).

#include "game/tuning/TuningValues.h"

// The run speed in units per second: "Timing - LevelSpeedX" units a beat at
// "Timing - LevelBPM".
inline float GetRunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }
