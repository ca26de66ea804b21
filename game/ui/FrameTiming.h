#pragma once
// The debug overlay's frame timers: timing statistics only, for the overlay.
// Nothing shows them yet.

// At the start of a frame's work.
void BeginFrameTiming();
// inGame: the in-game screen is current.
void EndFrameTiming(bool inGame);
