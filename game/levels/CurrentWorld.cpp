/*
 * Holds the current world, each world's level and the end-of-level exit choices in one global
 * record. The open flag gates the queries about the current world: they first ask HasCurrentWorld,
 * which needs both an open registry and an index in range. Queries by world index check the range
 * alone, and the exit values are plain storage.
 */
#include "game/levels/CurrentWorld.h"

namespace {

struct WorldRegistry {
    bool open = false;
    int current = -1;
    int levels[kWorldCount] = {};
    bool alternateExit = false;
    int exitLevel = -1;
    int exitWorld = -1;
};
WorldRegistry g_registry;

// Worlds 3 and 4 use folders 5 and 4, so an index plus one is not the folder. World 4's background
// below therefore lies in Level4, while both retro worlds share one scene from Level6.
constexpr int kLevelFolders[kWorldCount] = {1, 2, 3, 5, 4, 6, 7};
const char* const kBackgroundScenes[kWorldCount] = {
    "Models/Level1/cloud_bg.qzscn",
    nullptr,
    nullptr,
    nullptr,
    "Models/Level4/techno_bg.qzscn",
    "Models/Level6/retroBack.qzscn",
    "Models/Level6/retroBack.qzscn",
};

bool IsWorldIndex(int index) { return index >= 0 && index < kWorldCount; }

}  // namespace

// The exit override and the alternate-exit flag are not reset here and keep their values.
void OpenWorldRegistry() {
    g_registry.open = true;
    g_registry.current = -1;
    for (int& level : g_registry.levels) level = 0;
}

// Only the flag changes: GetCurrentWorldIndex still returns the last index, while HasCurrentWorld
// turns false and GetCurrentLevelIndex gives -1.
void CloseWorldRegistry() { g_registry.open = false; }

bool IsWorldOpen(int world) { return g_registry.open && IsWorldIndex(world); }

int GetCurrentWorldIndex() { return g_registry.current; }

// Any value is stored; -1 or 7 simply counts as no current world, because IsWorldOpen checks the
// range on each query.
void SetCurrentWorldIndex(int index) { g_registry.current = index; }

bool HasCurrentWorld() { return IsWorldOpen(g_registry.current); }

int GetWorldLevelIndex(int world) { return IsWorldIndex(world) ? g_registry.levels[world] : -1; }

void SetWorldLevelIndex(int world, int level) {
    if (IsWorldIndex(world)) g_registry.levels[world] = level;
}

// HasCurrentWorld also proves the index is within the array, so it must come before the access.
int GetCurrentLevelIndex() { return HasCurrentWorld() ? g_registry.levels[g_registry.current] : -1; }

void SetCurrentLevelIndex(int level) {
    if (HasCurrentWorld()) g_registry.levels[g_registry.current] = level;
}

bool IsCurrentWorldRetro() { return HasCurrentWorld() && IsRetroWorld(g_registry.current); }

bool IsCurrentLevelBossLevel() {
    return HasCurrentWorld() && IsBossLevel(g_registry.current, g_registry.levels[g_registry.current]);
}

void SetExitLevel(int level) { g_registry.exitLevel = level; }

int GetExitLevel() { return g_registry.exitLevel; }

void SetExitWorld(int world) { g_registry.exitWorld = world; }

int GetExitWorld() { return g_registry.exitWorld; }

void ClearExitOverride() {
    g_registry.exitLevel = -1;
    g_registry.exitWorld = -1;
}

bool IsAlternateExitTaken() { return g_registry.alternateExit; }

void SetAlternateExitTaken(bool taken) { g_registry.alternateExit = taken; }

int GetWorldLevelFolder(int index) { return IsWorldIndex(index) ? kLevelFolders[index] : 0; }

const char* GetWorldBackgroundScene(int index) { return IsWorldIndex(index) ? kBackgroundScenes[index] : nullptr; }
