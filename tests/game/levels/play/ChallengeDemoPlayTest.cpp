// The demo level that mkdata writes, played headless (nothing is drawn; its
// models need the renderer to load): world 0's first level loads whole
// through the game's resource steps, and a stand-in runner at run speed,
// whose touches are fed to the beats as contact records, takes it from the
// start marker to the end beat.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/effects/EffectsResource.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/tuning/TuningValues.h"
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
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

// The code brings up the renderer, the resource types and the play services, lets the world load
// its level, then steps a scripted runner until the level reports completion. Each step goes
// through StepRun, which moves the runner, turns overlaps into physics records and lets the beats
// answer them before the beat manager updates. After each step the test samples one checkpoint and
// one obstacle to learn how far ahead their triggers fire. The final checks read the run record,
// the runner and the manager's lists, and the teardown then undoes the setup roughly backwards.
constexpr float kStep = 1.0f / 60.0f;
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;  // units a second: 4 a beat at 160 a minute
constexpr float kRunInDistance = 15.9f;
// An obstacle at x 16 keeps the runner up while its x lies strictly between 14.5 and 17.5, which
// is 16 or 17 steps of about 0.178 units.
constexpr float kJumpReach = 1.5f;  // the runner is in the air this near an obstacle
constexpr float kJumpHeight = 2.0f;

// A runner two units tall that jumps every obstacle it comes near.
class DemoRunner : public PhysicsPlayer {
public:
    int GetIndex() const override { return 0; }
    int GetActState() const override { return kActStateIdle; }
    b2Vec2 GetPosition2D() const override { return position; }
    b2Vec2 GetVelocity() const override { return b2Vec2(kRunSpeed, 0.0f); }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    // The box is relative to the position: half a unit wide, with the feet at the position's own
    // y.
    void GetAnimBounds(float out[4]) const override {
        out[0] = -0.25f;
        out[1] = 0.0f;
        out[2] = 0.25f;
        out[3] = 2.0f;
    }
    bool IsHit() const override { return hit; }
    bool IsRespawnIssued() const override { return false; }
    void SetHit(bool value) override {
        hit = value;
        // Only a set counts, so bonks keeps the number of hits even after the flag is cleared.
        if (value) ++bonks;
    }
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}
    void SetPosition2D(float x, float y) override { position.Set(x, y); }
    void SetCheckpoint(float x, float y) override {
        checkpointSet = true;
        checkpoint.Set(x, y);
    }
    bool HasCheckpoint() const override { return checkpointSet; }
    b2Vec2 GetCheckpointPosition() const override { return checkpoint; }

    b2Vec2 position = b2Vec2(0.0f, 0.0f);
    b2Vec2 checkpoint = b2Vec2(0.0f, 0.0f);
    bool checkpointSet = false;
    bool hit = false;
    int bonks = 0;
};

// Both ranges are closed, so ranges that only share an edge overlap: 0 to 1 and 1 to 2 give true.
bool Overlap(float a0, float a1, float b0, float b1) { return a0 <= b1 && b0 <= a1; }

// One fixed step: the runner moves (in the air near an obstacle), the
// camera follows, its touches and the obstacles passed over become contact
// and hit records, the beats take them, then the manager's update.
void StepRun(DemoRunner& runner, BeatManager* manager) {
    float x = runner.position.x + kRunSpeed * kStep;
    float y = 0.0f;
    // The height has to be settled before any box is tested, so the active list is walked once for
    // the jump and again for the touches. There is no arc: the runner is at 2 near an obstacle and
    // at 0 elsewhere.
    for (BeatInstance* b = manager->GetActiveList(); b != nullptr; b = b->GetNext())
        if (b->GetTemplate()->GetType() == 21 && std::fabs(b->GetPosition().x - x) < kJumpReach) y = kJumpHeight;
    runner.position.Set(x, y);
    // The lens follows x only, so a jump does not lift the camera. It is placed first, so that the
    // dispatch and the update below both run with the camera at this step's x.
    GetPlayerCamera(0)->GetLens()->Snap(Vector4(x, 0.0f, 0.0f, 0.0f), 0.0f);

    PhysicsWorld* physics = GetPhysicsWorld();
    float box[4];
    runner.GetAnimBounds(box);
    for (BeatInstance* b = manager->GetActiveList(); b != nullptr; b = b->GetNext()) {
        float bounds[4];
        b->GetTemplate()->GetBounds(bounds);
        Vector4 p = b->GetPosition();
        bool acrossX = Overlap(x + box[0], x + box[2], p.x + bounds[0], p.x + bounds[2]);
        ContactRecord record;
        record.instance = b;
        record.player = &runner;
        // A touching box is a contact. Failing that, feet strictly above the beat's top while the
        // x ranges meet give a hit record instead, so a beat yields at most one record a step.
        if (acrossX && Overlap(y + box[1], y + box[3], p.y + bounds[1], p.y + bounds[3])) {
            record.code = kContactCodeOther;
            physics->contacts.Append(record);
        } else if (acrossX && y > p.y + bounds[3]) {
            physics->hits.Append(record);  // the sweep under the runner met it
        }
    }
    DispatchBeatContacts();
    manager->Update(kStep);
}

// Compares addresses only, so the instance need not be in the list; an empty list gives false.
bool Holds(BeatInstance* head, const BeatInstance* instance) {
    for (; head != nullptr; head = head->GetNext())
        if (head == instance) return true;
    return false;
}

// The x is compared exactly, which suits whole numbers such as 16 or 28 that a float holds without
// rounding; a beat that has moved off its place is not found. Null means that no active beat
// matches.
BeatInstance* FindActive(BeatManager* manager, const char* name, float x) {
    for (BeatInstance* b = manager->GetActiveList(); b != nullptr; b = b->GetNext())
        if (std::string(b->GetTemplate()->GetName()) == name && b->GetPosition().x == x) return b;
    return nullptr;
}

// Where the runner was (beat x less runner x) when each trigger first fired.
struct Triggers {
    // A negative value means not yet fired, so a distance is kept only if the trigger fires with
    // the runner still at or before the beat.
    float spawned = -1.0f;
    float idle = -1.0f;
    float activated = -1.0f;

    void Watch(const BeatInstance* b, float runnerX) {
        float d = b->GetPosition().x - runnerX;
        if (spawned < 0.0f && b->IsSpawned()) spawned = d;
        if (idle < 0.0f && b->IsIdle()) idle = d;
        if (activated < 0.0f && b->IsActivated()) activated = d;
    }
};

class ChallengeDemoPlayTest : public DemoDataTest {};

}  // namespace

TEST_F(ChallengeDemoPlayTest, TheDemoLevelPlaysFromItsStartToItsEnd) {
    const std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        SceneResource::RegisterType();
        EffectsResource::RegisterType();
        RegisterBeatLibraryResourceType();
        RegisterGameResourceTypes();
        InitEnvironmentLibrary();
        // The save data, the current indexes and the player slots are global, so they are set here
        // and put back at the end.
        ResetSaveGameData(*SaveGame::GetData());
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        CreateWorlds();
        SetCurrentWorldIndex(0);
        SetCurrentLevelIndex(0);
        CreateCameras();
        CreateBeatManagers();
        CreatePhysicsWorld();
        InstallLevelPlayServices();
        CreateLevelRailList();
        DemoRunner runner;
        SetPlayer(0, &runner);
        ActivatePlayer(0);
        {
            World* world = GetCurrentWorld();
            world->CreateChallenge();
            // StartChallenge works on the level's resources, so the pending loads are pumped
            // between the two calls.
            PumpLoads();
            world->StartChallenge();
            Challenge* challenge = world->GetChallenge();
            GL_CHECK(challenge->GetChallengeResource() != nullptr);
            GL_CHECK_EQ(challenge->GetChallengeResource()->IsModified(), 0);
            GL_CHECK(!GetRunRecord(0)->AreResultsBlocked());
            GL_CHECK_EQ(GetRunRecord(0)->GetGoldTotal(), 6);
            BeatManager* manager = GetBeatManager(0);

            // From where the game's run-in starts, before the start marker.
            runner.position.Set(challenge->GetStartX() - kRunInDistance, challenge->GetStartY());
            Triggers checkpointTriggers;
            Triggers obstacleTriggers;
            BeatInstance* firstObstacle = nullptr;
            // The cap of 1200 steps is 20 seconds or about 213 units, so a level that never
            // completes fails the check below instead of looping for ever. From x -13.9 to the end
            // takes about 340 steps.
            for (int i = 0; i < 1200 && !world->IsLevelComplete(); ++i) {
                StepRun(runner, manager);
                // The pointer is kept from the first sighting, because this search stops finding
                // the obstacle once it leaves the active list.
                if (firstObstacle == nullptr) firstObstacle = FindActive(manager, "Obstacle", 16.0f);
                if (BeatInstance* gate = FindActive(manager, "CheckPoint", 28.0f))
                    checkpointTriggers.Watch(gate, runner.position.x);
                if (BeatInstance* obstacle = FindActive(manager, "Obstacle", 40.0f))
                    obstacleTriggers.Watch(obstacle, runner.position.x);
            }
            // A trigger fires somewhere within a step but is seen only after it, so a recorded
            // distance may be off by one step's travel, about 0.178 units. Tuning gives the
            // distances in beats, at 4 units a beat.
            const float distance = kRunSpeed * kStep;
            for (const Triggers& t : {checkpointTriggers, obstacleTriggers}) {
                GL_CHECK(std::fabs(t.spawned - 4.0f * Tuning::BeatsDistanceSpawn) <= distance);
                GL_CHECK(std::fabs(t.idle - 4.0f * Tuning::BeatsDistanceIdle) <= distance);
                GL_CHECK(std::fabs(t.activated - 4.0f * Tuning::BeatsDistanceActivate) <= distance);
            }
            GL_CHECK(world->IsLevelComplete());
            GL_CHECK(FindActive(manager, "LevelStart", 2.0f) != nullptr &&
                     FindActive(manager, "LevelStart", 2.0f)->IsDone());
            GL_CHECK(IsPlayerFinished(0));
            // The loop stops on the step that completes the level, so this is where completion
            // happened.
            GL_CHECK(runner.position.x > 45.0f && runner.position.x < 46.5f);
            GL_CHECK_EQ(runner.bonks, 0);
            GL_CHECK_EQ(GetRunRecord(0)->GetGold(), 6);
            // Taking all the gold does not by itself make the run perfect.
            GL_CHECK(!GetRunRecord(0)->IsPerfect());
            GL_CHECK(runner.checkpointSet);
            GL_CHECK(runner.checkpoint.x == 28.0f);
            // The strict comparison asks for points beyond the end bonus alone.
            GL_CHECK(GetRunRecord(0)->GetScore() > Tuning::XScoreBonusChallengeEnd);
            GL_CHECK(manager->GetEndSequenceInstance() != nullptr);
            GL_CHECK(manager->GetType58Instance() != nullptr);
            GL_CHECK(manager->GetCheckpointInstance() != nullptr);
            // Behind the camera: the jumped obstacle has retired; the checkpoint stays longer.
            GL_CHECK(firstObstacle != nullptr && Holds(manager->GetRetiredList(), firstObstacle));
            GL_CHECK(FindActive(manager, "CheckPoint", 28.0f) != nullptr);

            // End has to empty the manager's lists and drop its end sequence while the level is
            // still loaded; Unload follows it.
            challenge->End();
            GL_CHECK(manager->GetActiveList() == nullptr);
            GL_CHECK(manager->GetRetiredList() == nullptr);
            GL_CHECK(manager->GetParkedList() == nullptr);
            GL_CHECK(manager->GetSpawnQueue().empty());
            GL_CHECK(manager->GetEndSequenceInstance() == nullptr);
            challenge->Unload();
            world->SetChallenge(nullptr);
        }
        DeactivatePlayer(0);
        SetPlayerFinished(0, false);
        // The slot holds the address of a local object, so it is cleared before the runner goes
        // out of scope.
        SetPlayer(0, nullptr);
        DestroyLevelRailList();
        RemoveLevelPlayServices();
        DestroyPhysicsWorld();
        DestroyBeatManagers();
        DestroyCameras();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        DestroyPlayerModes();
        DestroyRunRecords();
        ResetSaveGameData(*SaveGame::GetData());
        ShutdownEnvironmentLibrary();
        ReleaseGameResources();
        UnregisterBeatLibraryResourceType();
        EffectsResource::UnregisterType();
        SceneResource::UnregisterType();
        StopRenderer();
    }));
}
