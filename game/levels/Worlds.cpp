/*
 * Keeps the worlds in one file-local table, with the current index and the exit flag beside it.
 * Lookups by index share one range check, so the -1 that CreateWorlds leaves as current gives a
 * null world; the level functions then return -1 or do nothing.
 */
#include "game/levels/Worlds.h"

#include "game/levels/WorldKinds.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"

namespace {

constexpr int kWorldTableSize = 7;

struct WorldRegistry {
    World* worlds[kWorldTableSize] = {};
    int current = -1;
    bool alternateExit = false;
};
WorldRegistry g_registry;

// Folders are not index + 1 throughout: world 3 uses folder 5 and world 4 folder 4.
constexpr int kLevelFolders[kWorldTableSize] = {1, 2, 3, 5, 4, 6, 7};
const char* const kBackgroundScenes[kWorldTableSize] = {
    "Models/Level1/cloud_bg.qzscn",
    nullptr,
    nullptr,
    nullptr,
    "Models/Level4/techno_bg.qzscn",
    "Models/Level6/retroBack.qzscn",
    "Models/Level6/retroBack.qzscn",
};

bool IsWorldIndex(int index) { return index >= 0 && index < kWorldTableSize; }

void DeleteWorlds() {
    for (World*& world : g_registry.worlds) {
        delete world;
        // Cleared so that lookups after DestroyWorlds give null and a second pass deletes nothing
        // twice.
        world = nullptr;
    }
}

}  // namespace

void CreateWorlds() {
    CharacterAnimResource::RegisterType();
    // Frees the worlds of an earlier call, and any challenge they still own, before the slots are
    // overwritten.
    DeleteWorlds();
    const float bpm = Tuning::TimingLevelBpm;
    World** worlds = g_registry.worlds;
    worlds[0] = new SkyWorld(bpm);
    worlds[1] = new WatersWorld(bpm);
    worlds[2] = new SuperNatureWorld(bpm);
    worlds[3] = new CyberWorld(bpm);
    worlds[4] = new GearsWorld(bpm);
    worlds[5] = new RetroWorld(bpm);
    worlds[6] = new Retro2World(bpm);
    g_registry.current = -1;
}

void DestroyWorlds() { DeleteWorlds(); }

World* GetWorld(int index) { return IsWorldIndex(index) ? g_registry.worlds[index] : nullptr; }

World* GetCurrentWorld() { return GetWorld(g_registry.current); }

int GetCurrentWorldIndex() { return g_registry.current; }

// Stored unchecked; an index outside the table makes the current world null.
void SetCurrentWorldIndex(int index) { g_registry.current = index; }

int GetCurrentLevelIndex() {
    const World* world = GetCurrentWorld();
    return world != nullptr ? world->GetLevelIndex() : -1;
}

void SetCurrentLevelIndex(int level) {
    if (World* world = GetCurrentWorld()) world->SetLevelIndex(level);
}

bool IsAlternateExitTaken() { return g_registry.alternateExit; }

void SetAlternateExitTaken(bool taken) { g_registry.alternateExit = taken; }

int GetWorldLevelFolder(int index) { return IsWorldIndex(index) ? kLevelFolders[index] : 0; }

const char* GetWorldBackgroundScene(int index) { return IsWorldIndex(index) ? kBackgroundScenes[index] : nullptr; }
