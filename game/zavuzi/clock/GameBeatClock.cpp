/*
 * Holds the single beat clock behind a file-local pointer; callers borrow it and must not delete
 * it.
 */
#include "game/zavuzi/clock/GameBeatClock.h"

#include "game/zavuzi/clock/BeatClock.h"

namespace {
BeatClock* g_gameBeatClock = nullptr;
}  // namespace

void CreateGameBeatClock() {
    if (g_gameBeatClock != nullptr) return;
    g_gameBeatClock = new BeatClock;
    g_gameBeatClock->ChangeTempo(160.0f, 4.0f);
}

BeatClock* GetGameBeatClock() { return g_gameBeatClock; }
