/*
 * Draws from the installed source, or from random() when there is none.
 */
#include "game/levels/GameRandom.h"

#include <cstdlib>

namespace {
GameRandomSource g_source = nullptr;
}

int32_t GameRand() {
    // The mask clears the sign bit: -1 becomes 2147483647.
    if (g_source != nullptr) return g_source() & 0x7FFFFFFF;
    return static_cast<int32_t>(random() & 0x7FFFFFFF);
}

void SeedGameRandom(uint32_t seed) { srandom(seed); }

GameRandomSource SetGameRandomSource(GameRandomSource source) {
    GameRandomSource before = g_source;
    g_source = source;
    return before;
}
