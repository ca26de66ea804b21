/*
 * Asks the installed source on every call, so no boss is cached.
 */
#include "game/bosses/CurrentBoss.h"

namespace {
CurrentBossSource g_source = nullptr;
}

void SetCurrentBossSource(CurrentBossSource source) { g_source = source; }

LevelBoss* GetCurrentBoss() { return g_source != nullptr ? g_source() : nullptr; }
