/*
 * Owns the seven world objects and connects the rest of the game to whichever one is current.
 * Runners and beats reach the level through g_levelFlow and bosses through CurrentBoss; both look
 * up the current world afresh on every call, so nothing here needs updating when the world or its
 * challenge changes. A missing world or challenge turns a request into a no-op, false or null.
 */
#include "game/levels/play/Worlds.h"

#include "game/bosses/BossServices.h"
#include "game/bosses/CurrentBoss.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameBossServices.h"
#include "game/levels/play/WorldKinds.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/LevelFlow.h"

namespace {

World* g_worlds[kWorldCount] = {};

// The current world's level, as the runners, the beats and the bosses ask for it.
Challenge* CurrentChallenge() {
    const World* world = GetCurrentWorld();
    return world != nullptr ? world->GetChallenge() : nullptr;
}

LevelBoss* CurrentBoss() {
    const Challenge* challenge = CurrentChallenge();
    return challenge != nullptr ? challenge->GetBoss() : nullptr;
}

class WorldLevelFlow : public LevelFlow {
public:
    bool GetLevelEnd(float* x, float* y) override {
        const Challenge* challenge = CurrentChallenge();
        // Without a level, x and y are left untouched.
        if (challenge == nullptr) return false;
        *x = challenge->GetEndX();
        *y = challenge->GetEndY();
        return true;
    }
    void CompleteLevel() override {
        if (World* world = GetCurrentWorld()) world->CompleteLevel(true);
    }
    void RestartLevel(const float* position) override {
        World* world = GetCurrentWorld();
        if (world != nullptr && world->GetChallenge() != nullptr) world->RestartChallenge(position);
    }
};

WorldLevelFlow g_levelFlow;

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
    // Read once: a later tuning change reaches only worlds made after it.
    const float bpm = Tuning::TimingLevelBpm;
    g_worlds[0] = new SkyWorld(bpm);
    g_worlds[1] = new WatersWorld(bpm);
    g_worlds[2] = new NatureWorld(bpm);
    g_worlds[3] = new CyberWorld(bpm);
    g_worlds[4] = new GearsWorld(bpm);
    g_worlds[5] = new RetroWorld(bpm);
    g_worlds[6] = new Retro2World(bpm);
    OpenWorldRegistry();
    SetLevelFlow(&g_levelFlow);
    SetCurrentBossSource(CurrentBoss);
    SetBossServices(&GetGameBossServices());
}

void DestroyWorlds() {
    // The links into the worlds are cut before the worlds go, so no request through them can land
    // on a deleted one.
    SetCurrentBossSource(nullptr);
    SetLevelFlow(nullptr);
    DeleteWorlds();
    CloseWorldRegistry();
    SetBossServices(nullptr);
}

// The check comes first because it keeps an index outside 0 to 6 away from the array.
World* GetWorld(int index) { return IsWorldOpen(index) ? g_worlds[index] : nullptr; }

World* GetCurrentWorld() { return GetWorld(GetCurrentWorldIndex()); }
