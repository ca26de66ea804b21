/*
 * Keeps one unowned pointer; installing another deletes nothing.
 */
#include "game/levels/LevelPlayServices.h"

namespace {
LevelPlayServices* g_levelPlayServices = nullptr;
}

void SetLevelPlayServices(LevelPlayServices* services) { g_levelPlayServices = services; }

LevelPlayServices* GetLevelPlayServices() { return g_levelPlayServices; }
