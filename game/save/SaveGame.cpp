#include "game/save/SaveGame.h"

namespace {
GameStatistics g_statistics;
}  // namespace

namespace SaveGame {

bool IsLoadPending() { return false; }

bool IsSavePending() { return false; }

GameStatistics* GetStatistics() { return &g_statistics; }

}  // namespace SaveGame
