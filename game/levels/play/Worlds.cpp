#include "game/levels/play/Worlds.h"

#include "game/levels/play/WorldKinds.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"

namespace {

World* g_worlds[kWorldCount] = {};

void DeleteWorlds() {
    for (World*& world : g_worlds) {
        delete world;
        world = nullptr;
    }
}

}  // namespace

void CreateWorlds() {
    CharacterAnimResource::RegisterType();
    DeleteWorlds();
    const float bpm = Tuning::TimingLevelBpm;
    g_worlds[0] = new SkyWorld(bpm);
    g_worlds[1] = new WatersWorld(bpm);
    g_worlds[2] = new SuperNatureWorld(bpm);
    g_worlds[3] = new CyberWorld(bpm);
    g_worlds[4] = new GearsWorld(bpm);
    g_worlds[5] = new RetroWorld(bpm);
    g_worlds[6] = new Retro2World(bpm);
    OpenWorldRegistry();
}

void DestroyWorlds() {
    DeleteWorlds();
    CloseWorldRegistry();
}

World* GetWorld(int index) { return IsWorldOpen(index) ? g_worlds[index] : nullptr; }

World* GetCurrentWorld() { return GetWorld(GetCurrentWorldIndex()); }
