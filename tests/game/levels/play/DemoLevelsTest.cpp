// Every level of worlds 0 to 4 in the demo data that mkdata writes: each
// loads through the game's resource steps (against Mesa: their models need
// the renderer) with no file missing and nothing refused, each distinct one
// runs headless for ten seconds with a runner standing at its start, and
// each boss level until its boss has entered. Playing on from level 0 opens
// every level of a world along the level map's links.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/effects/EffectsResource.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ResourcePackage.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/bosses/LevelBoss.h"
#include "game/bosses/LevelBossUpdate.h"
#include "game/levels/ChallengeReader.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/LevelTable.h"
#include "game/levels/PlayerStateIds.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayerStatus.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// One simulated frame. At this step kIdleSteps is 600 / 60 = 10 seconds, and kMostBossSteps is
// 3600 steps, a full minute, which is a ceiling and not a running time: a boss level stops as soon
// as its boss has entered.
constexpr float kStep = 1.0f / 60.0f;
constexpr int kIdleSteps = 600;
constexpr int kMostBossSteps = 60 * 60;

// A runner two units tall that stands where it is put and is never hit.
class IdleRunner : public PhysicsPlayer {
public:
    int GetIndex() const override { return 0; }
    int GetActState() const override { return kActStateIdle; }
    b2Vec2 GetPosition2D() const override { return position; }
    b2Vec2 GetVelocity() const override { return b2Vec2(0.0f, 0.0f); }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    // The values never follow the position, so they are offsets from it: left, bottom, right, top,
    // with the bottom at the position itself. A runner at y 3 therefore reaches from 3 to 5.
    void GetAnimBounds(float out[4]) const override {
        out[0] = -0.25f;
        out[1] = 0.0f;
        out[2] = 0.25f;
        out[3] = 2.0f;
    }
    bool IsHit() const override { return false; }
    bool IsRespawnIssued() const override { return false; }
    // The setters that physics and beats may call drop what they are told, so no contact, bounce
    // or fan can move the runner or change its state during a run. SetPosition2D is the exception
    // and really moves it.
    void SetHit(bool) override {}
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}
    void SetPosition2D(float x, float y) override { position.Set(x, y); }

    b2Vec2 position = b2Vec2(0.0f, 0.0f);
};

// The level index counts from 0 but the file names count from 1, so level 0 of a world whose
// folder is 3 gives "Gameplay/Level3/3-1.challenge". The folder number comes from the level table
// and need not equal the world index.
std::string LevelFile(int world, int level) {
    const int folder = GetWorldLevelFolder(world);
    char name[64];
    std::snprintf(name, sizeof name, "Gameplay/Level%d/%d-%d.challenge", folder, folder, level + 1);
    return name;
}

// Must number folder and level just as LevelFile does, since the two names describe the same
// level.
std::string SceneFile(int world, int level) {
    const int folder = GetWorldLevelFolder(world);
    char name[64];
    std::snprintf(name, sizeof name, "Models/Level%d/%d-%d.qzscn", folder, folder, level + 1);
    return name;
}

// A name that no package answers for counts as missing, the same as a package without the file.
bool InData(const std::string& name) {
    ResourcePackage* package = ResourceManager::GetPackageForName(name.c_str());
    return package != nullptr && package->HasFile(name.c_str());
}

// The level's layout, its ends' exits aside: levels with one key play alike.
std::string LayoutKey(int world, const ChallengeResource& level) {
    // The world comes first, so equal layouts in two worlds still give two keys and both are run.
    // Object parameters are left out of the key, which is why two levels that differ just in where
    // their ends lead share one.
    std::string key = std::to_string(world);
    for (int i = 0; i < level.GetTileCount(); ++i) {
        const ChallengeTile& t = level.GetTile(i);
        key += " t" + std::to_string(t.number) + "," + std::to_string(t.x) + "," + std::to_string(t.y) + "," +
               std::to_string(t.rail);
    }
    for (int i = 0; i < level.GetObjectCount(); ++i) {
        const ChallengeObject& o = level.GetObject(i);
        key += std::string(" ") + o.name + "," + std::to_string(o.x) + "," + std::to_string(o.y);
    }
    return key;
}

// One fixed step with the runner standing still: the game clock, the
// challenge, the beats, the boss, the sound.
void StepIdle(World* world, BeatManager* manager) {
    // The clock moves first, so whatever reads it later in the step already sees this step's time
    // and beat.
    GetGameBeatClock()->Update(kStep);
    world->StepChallenge(kStep);
    world->UpdateChallenge(kStep);
    manager->Update(kStep);
    UpdateLevelBoss(kStep);
    SoundManager::Instance()->Update(kStep);
}

class DemoLevelsTest : public DemoDataTest {};

}  // namespace

// Problems with a level are printed as FAIL lines and the loops carry on, so one run names every
// bad level instead of stopping at the first. Everything created before the loops is taken down
// after them, roughly in reverse order.
TEST_F(DemoLevelsTest, EveryLevelOfTheMainWorldsLoadsAndRunsAndEveryBossEnters) {
    const std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        // The resource types have to be known before the first level asks for a file of that type.
        SceneResource::RegisterType();
        EffectsResource::RegisterType();
        RegisterBeatLibraryResourceType();
        RegisterGameResourceTypes();
        InitEnvironmentLibrary();
        ResetSaveGameData(*SaveGame::GetData());
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        CreateGameBeatClock();
        // The levels' music binds the project's sound groups.
        SoundManager::Create();
        CreateWorlds();
        CreateCameras();
        CreateBeatManagers();
        CreatePhysicsWorld();
        InstallLevelPlayServices();
        CreateLevelRailList();
        // Lives on this lambda's stack while slot 0 holds a bare pointer to it, so the slot must
        // be cleared before the lambda ends.
        IdleRunner runner;
        SetPlayer(0, &runner);
        ActivatePlayer(0);
        BeatManager* manager = GetBeatManager(0);
        std::set<std::string> stepped;
        for (int w = 0; w < kMainWorldCount; ++w) {
            for (int l = 0; l < kLevelTableLevels; ++l) {
                const std::string where = LevelFile(w, l);
                // A missing scene or background is reported here by name and the level is still
                // tried; without its challenge file there is nothing to load and the level is
                // skipped.
                for (const std::string& file : {where, SceneFile(w, l)})
                    if (!InData(file)) std::printf("FAIL %s is missing\n", file.c_str());
                if (const char* background = GetWorldBackgroundScene(w))
                    if (!InData(background)) std::printf("FAIL %s is missing\n", background);
                if (!InData(where)) continue;

                // World and level are chosen first because GetCurrentWorld and the challenge it
                // creates depend on them.
                SetCurrentWorldIndex(w);
                SetCurrentLevelIndex(l);
                World* world = GetCurrentWorld();
                world->CreateChallenge();
                // The loads that creating the challenge asked for are worked off here, before
                // StartChallenge needs their results.
                PumpLoads();
                world->StartChallenge();
                Challenge* challenge = world->GetChallenge();
                const ChallengeResource* level = challenge->GetChallengeResource();
                // Each pointer is tested before its loaded flag is read, so a failed load gives
                // false and not a crash. A background counts only if the challenge names one.
                const bool loaded =
                    level != nullptr && level->loaded && challenge->GetLevelScene() != nullptr &&
                    challenge->GetLevelScene()->loaded && manager->GetWorldLibrary(w) != nullptr &&
                    (challenge->GetBackgroundSceneName() == nullptr ||
                     (challenge->GetBackgroundScene() != nullptr && challenge->GetBackgroundScene()->loaded));
                if (!loaded) std::printf("FAIL %s did not load whole\n", where.c_str());
                // Worlds 1 to 4 play on their own music.
                if (w > 0 && challenge->GetMusic() == nullptr) std::printf("FAIL %s has no music\n", where.c_str());
                LevelBoss* boss = challenge->GetBoss();
                // A boss is demanded on the boss level alone. One found on another level is no
                // error, and that level is then run until its boss has entered.
                if (boss == nullptr && l == kBossLevelIndex) std::printf("FAIL %s has no boss\n", where.c_str());

                // The insert succeeds just for the first level with a given layout, so repeats are
                // loaded but not run. Because loaded is tested first, a level that failed does not
                // use up its key, and a later level with the same layout can still run.
                if (loaded && stepped.insert(LayoutKey(w, *level)).second) {
                    runner.position.Set(challenge->GetStartX(), challenge->GetStartY());
                    // No game code brings the camera to the runner at this point, so its lens is
                    // set to the start's x before the first step.
                    GetPlayerCamera(0)->GetLens()->Snap(Vector4(runner.position.x, 0.0f, 0.0f, 0.0f), 0.0f);
                    // The state the boss holds before any step. Having entered is recognised by
                    // the machine's current state no longer being this one.
                    const StateMachineState* entrance = boss != nullptr ? boss->GetMachine().GetCurrent() : nullptr;
                    if (boss != nullptr && entrance == nullptr)
                        std::printf("FAIL %s: the boss has no first state\n", where.c_str());
                    int steps = 0;
                    const int most = boss != nullptr ? kMostBossSteps : kIdleSteps;
                    // Without a boss the second condition always holds and the loop runs all 600
                    // steps. With one it ends at the first state change, or at the ceiling.
                    while (steps < most && (boss == nullptr || boss->GetMachine().GetCurrent() == entrance)) {
                        StepIdle(world, manager);
                        ++steps;
                    }
                    // The loop can end for two reasons; an unchanged state means it ran into the
                    // ceiling.
                    if (boss != nullptr && boss->GetMachine().GetCurrent() == entrance)
                        std::printf("FAIL %s: the boss has not entered after %d steps\n", where.c_str(), steps);
                    if (manager->GetActiveList() == nullptr)
                        std::printf("FAIL %s: no beat is in play\n", where.c_str());
                }
                // The music stops while the challenge that supplied it still exists, and the world
                // lets go of the challenge last, so the next level starts from an empty world.
                SoundManager::Instance()->StopLevelMusic();
                challenge->End();
                challenge->Unload();
                world->SetChallenge(nullptr);
            }
        }
        GetGameBeatClock()->Stop();
        // World 0's twenty, and the first and boss levels of the others.
        GL_CHECK_EQ(stepped.size(), 20 + 2 * (kMainWorldCount - 1));
        DeactivatePlayer(0);
        SetPlayerFinished(0, false);
        // Takes the pointer to the local runner out of the slot before the runner goes out of
        // scope.
        SetPlayer(0, nullptr);
        DestroyLevelRailList();
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        DestroyBeatManagers();
        DestroyCameras();
        DestroyWorlds();
        // The worlds are gone, so no index may go on naming one.
        SetCurrentWorldIndex(-1);
        DestroyPlayerModes();
        DestroyRunRecords();
        ResetSaveGameData(*SaveGame::GetData());
        ShutdownEnvironmentLibrary();
        ReleaseGameResources();
        // After the music, which holds its sound groups.
        PumpLoads();
        SoundManager::Destroy();
        // The types are unregistered after the resources have been released and the loads pumped,
        // since both still concern resources of these types.
        UnregisterBeatLibraryResourceType();
        EffectsResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}

// Played in any order the map allows, the levels' ends open every level of
// each world, each next to one already open (the map moves only between open
// levels).
TEST(DemoLevelsChainTest, PlayingOnFromLevelZeroOpensEveryLevelOfEachWorld) {
    TempDir data;
    ASSERT_TRUE(WriteDemoData(data.Path()));
    for (int w = 0; w < kMainWorldCount; ++w) {
        // For each level, the index of the level its end opens, or -1 if it opens none in this
        // world.
        int exits[kLevelTableLevels];
        for (int l = 0; l < kLevelTableLevels; ++l) {
            exits[l] = -1;
            std::ifstream in(data.Join(LevelFile(w, l)), std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            ChallengeFile file(bytes.data(), bytes.size());
            // The file is checked before its header and objects are read, because those reads rely
            // on a well-formed file.
            ASSERT_TRUE(file.Check().Ok()) << LevelFile(w, l);
            const ChallengeHeader header = file.ReadHeader();
            for (uint32_t i = 0; i < header.objectCount; ++i) {
                const ChallengeObject object = file.ReadObject(header, i);
                // The file stores the target counted from 1: a stored 5 opens index 4, and a
                // stored 0 becomes -1, no exit. If a level had several such ends, the last would
                // win.
                if (std::string(object.name) == "LevelEnd" && object.params.type == 30)
                    exits[l] = object.params.GetInt(2) - 1;
            }
        }
        EXPECT_EQ(exits[kBossLevelIndex], -1) << "world " << w << ": the boss level opens the next world";

        // Level 0 starts open and the remaining elements are zeroed to false.
        bool open[kLevelTableLevels] = {true};
        bool played[kLevelTableLevels] = {};
        // Repeats passes until one plays nothing new. A level opened ahead of l is played in the
        // same pass, one behind it in the next. Each level is played at most once, so the loop
        // ends.
        for (bool more = true; more;) {
            more = false;
            for (int l = 0; l < kLevelTableLevels; ++l) {
                if (!open[l] || played[l]) continue;
                played[l] = more = true;
                const int next = exits[l];
                if (next < 0 || open[next]) continue;
                ASSERT_LT(next, kLevelTableLevels);
                const LevelInfo& info = GetLevelInfo(w, next);
                bool reachable = false;
                // The links are read from the new level outwards, with a negative link meaning no
                // neighbour. The new level is not yet marked open here, so it cannot count as its
                // own way in.
                for (int n : {info.up, info.down, info.left, info.right}) reachable |= n >= 0 && open[n];
                EXPECT_TRUE(reachable) << "world " << w << ": level " << l << " opens " << next
                                       << ", which no open level leads to";
                // Opened even if the check above failed, so that one bad link does not hide the
                // rest of the chain.
                open[next] = true;
            }
        }
        // A break in the chain shows up here as every level that was never opened.
        for (int l = 0; l < kLevelTableLevels; ++l) EXPECT_TRUE(open[l]) << "world " << w << " level " << l;
    }
}
