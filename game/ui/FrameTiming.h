#pragma once
// The developer overlay's frame timing: with "Debug - Enable" set and the
// in-game screen current, each drawn frame hands the level's number and the
// mean frame rate of the last 10 frames to the debug print. Main thread only.

// At the start of a frame's work: the frame's start time on the frame clock
// (FrameTicks.h).
void BeginFrameTiming();
// inGame: the in-game screen is current. A frame that took no tick adds no
// rate to the mean.
void EndFrameTiming(bool inGame);

// Empties the 10 rates and their index.
void ResetFrameTiming();
