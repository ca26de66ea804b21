#pragma once
// The game's random numbers: every draw of game code (a part variant, a
// knock-away direction, a balloon's height) goes through GameRand, so that
// one seed repeats a run and a test can put in its own sequence. The built-in
// source is the C library's random(), which the particle effects share, so
// seeding it with srandom() (start-up does) seeds both. Main thread only.

#include <cstdint>

// A draw in 0 .. 2^31 - 1 from the installed source.
int32_t GameRand();

// Seeds the built-in source (srandom); an installed source is not touched.
void SeedGameRandom(uint32_t seed);

// A source of draws in 0 .. 2^31 - 1; null puts the built-in one back.
// Returns the source installed before (null for the built-in one).
using GameRandomSource = int32_t (*)();
GameRandomSource SetGameRandomSource(GameRandomSource source);
