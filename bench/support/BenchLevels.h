#pragma once
// Levels of a chosen length for the game's benchmarks, written with the
// challenge writer from the beat types of the demo libraries: the start
// marker, then the demo level's run of coins, obstacles and a checkpoint
// over its ground and rail, again every 40 units, and the end beat.

#include <string>

#include "authoring/ChallengeWriter.h"

// A level of exactly `objects` objects (at least 2: the start marker and the end beat).
ChallengeDef GeneratedLevel(int objects);
// Writes it as the demo level, "Gameplay/Level1/1-1.challenge" below dataDir; exits on failure.
void WriteGeneratedLevel(const std::string& dataDir, int objects);
