#pragma once
// Pieces for the beat tests: a stand-in runner that the tests step at 60 Hz,
// a beat type that records its operations (and runs the common ones unless
// told not to), and a fixture that puts the players, cameras, tuning, world,
// random source and saved requests back after each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatSpawnRequest.h"
#include "game/beats/BeatTemplate.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "tests/game/tuning/TuningSnapshot.h"

constexpr float kStep = 1.0f / 60.0f;
// The runner's advance per 60 Hz step at the default run speed (4 units a
// beat at 160 beats a minute).
constexpr float kRunnerStep = 4.0f * 160.0f / 60.0f / 60.0f;

// A runner whose fields the tests set; Step moves it by its velocity.
class StandInRunner : public PhysicsPlayer {
public:
    explicit StandInRunner(int playerIndex) : index(playerIndex) {}

    int GetIndex() const override { return index; }
    int GetActState() const override { return kActStateIdle; }
    b2Vec2 GetPosition2D() const override { return position; }
    b2Vec2 GetVelocity() const override { return velocity; }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    void GetAnimBounds(float out[4]) const override;
    bool IsHit() const override { return hit; }
    bool IsRespawnIssued() const override { return respawnIssued; }
    void SetHit(bool value) override { hit = value; }
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}

    void Step(float dt) { position += dt * velocity; }

    int index;
    b2Vec2 position = b2Vec2(0.0f, 0.0f);
    b2Vec2 velocity = b2Vec2(0.0f, 0.0f);
    bool hit = false;
    bool respawnIssued = false;
};

// A beat type that notes each operation as "Spawn 0" (operation, player)
// and then runs the common behaviour, unless the operation is listed in
// skipped.
class RecordingTemplate : public BeatTemplate {
public:
    RecordingTemplate(int type, const BeatTemplateArgs& args);

    int32_t GetType() const override { return m_type; }
    BeatInstance* CreateInstance(int playerIndex, const BeatSpawnRequest& request) override;
    void UpdateInstance(BeatInstance* instance, float dt) override;
    void OnContact(BeatInstance* instance, int playerIndex) override;
    void OnHit(BeatInstance* instance, int playerIndex) override;
    void OnKick(BeatInstance* instance, int playerIndex) override;
    void OnBlock(BeatInstance* instance, int playerIndex) override;
    void OnSuccess(BeatInstance* instance, int playerIndex) override;
    void OnFailure(BeatInstance* instance, int playerIndex) override;
    void OnIdle(BeatInstance* instance, int playerIndex) override;
    void OnActivate(BeatInstance* instance, int playerIndex) override;
    void OnSpawn(BeatInstance* instance, int playerIndex) override;
    void OnReset(BeatInstance* instance, int playerIndex) override;

    std::vector<std::string> calls;
    std::vector<std::string> skipped;  // operations that only record
    int nullInstances = 0;             // CreateInstance gives null this many times first
    int createCalls = 0;
    // The runner's offset ahead of the beat (beat x - runner x) at each trigger.
    std::vector<float> triggerOffsets;

private:
    bool Note(const char* operation, int playerIndex);
    int m_type;
};

// Bounds (-0.5, 0, 1, 1), no scenes.
BeatTemplateArgs UnitBeatArgs(const char* name = "unit");

// A request for the template at (x, y).
BeatSpawnRequest Placement(BeatTemplate* beatTemplate, float x, float y, int playerIndex = 0);

class BeatTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The template's instance for player 0 at (x, y), owned by the test.
    BeatInstance* Make(RecordingTemplate* beatTemplate, float x, float y);

    StandInRunner m_runner{0};
    std::unique_ptr<TuningSnapshot> m_tuning;
    std::vector<std::unique_ptr<BeatInstance>> m_instances;
};
