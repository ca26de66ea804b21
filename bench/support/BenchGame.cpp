/*
 * Sets up the game's global state on top of the bench renderer and takes it down again, so that a
 * benchmark can run game code without the game's own start-up. Opening goes from the renderer and
 * the resource types to the worlds and players, finishes the loads, then adds physics, level
 * services and active players. Closing ends the running challenge first and works back roughly in
 * the opposite order, with the renderer last.
 */
#include "bench/support/BenchGame.h"

#include "bench/support/BenchRenderer.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/Memory.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

// The compiled-in default, which the demo data copies, points up; in play
// it points down, as the player tests have it.
constexpr float kGravityInPlay = -85.333336f;

}  // namespace

bool OpenBenchGame() {
    if (!OpenBenchRenderer()) return false;
    SceneResource::RegisterType();
    EffectsResource::RegisterType();
    CharacterAnimResource::RegisterType();
    RegisterBeatLibraryResourceType();
    CreateGameBeatClock();
    RegisterGameResourceTypes();
    InitEnvironmentLibrary();
    // The save data is global, so it is reset here and again on closing; no benchmark starts from
    // the progress of the one before it.
    ResetSaveGameData(*SaveGame::GetData());
    RunStats::Init();
    CreateCameras();
    CreateWorlds();
    SetCurrentWorldIndex(0);
    SetCurrentLevelIndex(0);
    CreatePlayerModesWithoutEffects();
    CreateRunRecords();
    CreateBeatManagers();
    InitPlayers();
    // Finishes the loads still under way before the physics world and the level services are made.
    PumpBenchLoads();
    CreatePhysicsWorld();
    InstallLevelPlayServices();
    CreateLevelRailList();
    for (int p = 0; p < kPlayerCount; ++p) {
        // Another benchmark of this program may have put stand-ins in the slots.
        SetPlayer(p, &GetPlayerObject(p));
        // The slot has to hold the real player by now, because activation goes by the same index.
        ActivatePlayer(p);
    }
    // Set after the loads have finished, so a value arriving with them cannot replace it.
    Tuning::GravityNormal = kGravityInPlay;
    return true;
}

void CloseBenchGame() {
    // Needs the current world, so it comes before DestroyWorlds and before the index becomes -1.
    GetCurrentWorld()->EndChallenge();
    for (int p = 0; p < kPlayerCount; ++p) DeactivatePlayer(p);
    ReleasePlayersAfterLevel();
    DestroyLevelRailList();
    RemoveLevelPlayServices();
    DestroyPhysicsWorld();
    ShutdownPlayers();
    DestroyBeatManagers();
    DestroyRunRecords();
    DestroyPlayerModes();
    DestroyWorlds();
    SetCurrentWorldIndex(-1);
    DestroyCameras();
    RunStats::Reset();
    ResetSaveGameData(*SaveGame::GetData());
    ShutdownEnvironmentLibrary();
    ReleaseGameResources();
    UnregisterBeatLibraryResourceType();
    EffectsResource::UnregisterType();
    SceneResource::UnregisterType();
    CloseBenchRenderer();
}
