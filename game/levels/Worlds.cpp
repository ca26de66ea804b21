#include "game/levels/Worlds.h"

#include "game/levels/CurrentWorld.h"
#include "game/levels/World.h"
#include "game/zavuzi/CharacterAnimResource.h"

namespace {
constexpr int kWorldCount = 7;
constexpr float kDefaultBeatsPerMinute = 160.0f;

struct WorldRow {
    const char* name;
    bool retro;
};
constexpr WorldRow kWorldRows[kWorldCount] = {
    {"The Sky", false}, {"Waters", false}, {"Super-Nature", false}, {"Cyber", false},
    {"Gears", false},   {"Retro", true},   {"Retro2", true},
};

World* g_worlds[kWorldCount] = {};
}  // namespace

void CreateWorlds() {
    CharacterAnimResource::RegisterType();
    for (int i = 0; i < kWorldCount; ++i) {
        delete g_worlds[i];
        g_worlds[i] = new World(i, kWorldRows[i].name, kWorldRows[i].retro, kDefaultBeatsPerMinute);
    }
}

void DestroyWorlds() {
    for (World*& world : g_worlds) {
        delete world;
        world = nullptr;
    }
}

World* GetWorld(int index) { return index >= 0 && index < kWorldCount ? g_worlds[index] : nullptr; }

World* GetCurrentWorld() { return GetWorld(GetCurrentWorldIndex()); }
