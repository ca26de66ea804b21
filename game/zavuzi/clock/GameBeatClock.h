#pragma once
// The levels' metronome: made at game start-up at 160 BPM and 4 beats per
// bar, not started (each level starts it), and kept until the process ends.
// Main thread only.

class BeatClock;

// Makes the clock the first time; later calls keep the one there is.
void CreateGameBeatClock();
// Null before CreateGameBeatClock.
BeatClock* GetGameBeatClock();
