#pragma once
// The save game. Until the save slot is read and written, nothing is ever
// pending and the statistics live in memory only.

#include "game/save/GameStatistics.h"

namespace SaveGame {

// A read of the save slot has finished and its result is not yet delivered.
bool IsLoadPending();
// A write of the save slot has finished and its result is not yet delivered.
bool IsSavePending();
// The statistics block of the save data; valid for the program's life.
GameStatistics* GetStatistics();

}  // namespace SaveGame
