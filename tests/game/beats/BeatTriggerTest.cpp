// The proximity triggers of live beats as a stand-in runner passes them at
// 60 Hz, and the beat holding still while the runner respawns.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "tests/game/beats/BeatTestKit.h"

namespace {

std::vector<std::string> Triggers(const std::vector<std::string>& calls) {
    std::vector<std::string> triggers;
    for (const std::string& call : calls)
        if (call != "Update 0") triggers.push_back(call);
    return triggers;
}

}  // namespace

// The runner starts at x 0 and runs at 4 units a beat, 160 beats a minute;
// each trigger fires once, in the step that brings the runner within half a
// step (and a tenth) of 4 x its distance short of the beat.
TEST_F(BeatTest, TriggersFireAsTheRunnerCrossesTheirDistances) {
    struct Case {
        const char* what;
        float beatX;
        float spawn, idle, activate;  // "Beats - Distance ..."
        std::vector<std::string> triggers;
        std::vector<float> offsets;
    } const cases[] = {
        {"the defaults", 40.0f, 6, 6, 2, {"Spawn 0", "Idle 0", "Activate 0"}, {24, 24, 8}},
        {"three distances", 40.0f, 6, 4, 2, {"Spawn 0", "Idle 0", "Activate 0"}, {24, 16, 8}},
        {"placed nearer than the spawn distance", 20.0f, 6, 6, 2, {"Activate 0"}, {8}},
        {"placed nearer than all", 5.0f, 6, 6, 2, {}, {}},
        {"idle before spawn never idles", 40.0f, 4, 6, 2, {"Spawn 0", "Activate 0"}, {16, 8}},
        {"activated before spawn", 40.0f, 2, 1, 5, {"Activate 0", "Spawn 0", "Idle 0"}, {20, 8, 4}},
    };
    const float halfWindow = 1.1f * kRunnerStep / 2.0f;
    for (const Case& c : cases) {
        Tuning::BeatsDistanceSpawn = c.spawn;
        Tuning::BeatsDistanceIdle = c.idle;
        Tuning::BeatsDistanceActivate = c.activate;
        RecordingTemplate beats(2, UnitBeatArgs());
        BeatInstance* instance = Make(&beats, c.beatX, 0.0f);
        beats.calls.clear();
        m_runner.position = b2Vec2(0.0f, 0.0f);
        m_runner.velocity = b2Vec2(kRunnerStep * 60.0f, 0.0f);
        for (int step = 0; step < 300; ++step) {
            m_runner.Step(kStep);
            instance->Update(kStep);
        }
        EXPECT_EQ(Triggers(beats.calls), c.triggers) << c.what;
        ASSERT_EQ(beats.triggerOffsets.size(), c.offsets.size()) << c.what;
        for (size_t i = 0; i < c.offsets.size(); ++i)
            EXPECT_LT(std::fabs(beats.triggerOffsets[i] - c.offsets[i]), halfWindow)
                << c.what << ": " << c.triggers[i] << " " << beats.triggerOffsets[i] << " ahead";
        EXPECT_EQ(instance->IsSpawned(), !c.offsets.empty() && c.beatX == 40.0f) << c.what;
        m_instances.clear();
    }
}

TEST_F(BeatTest, WhileTheRunnerRespawnsTheBeatHoldsStill) {
    CreatePhysicsWorld();
    RecordingTemplate beats(2, UnitBeatArgs());
    std::unique_ptr<BeatInstance> instance(beats.Spawn(0, Placement(&beats, 30.0f, 1.0f)));
    instance->SetPosition(Vector4(29.0f, 1.0f, 0.0f, 0.0f), false);
    instance->GetBody()->SetTransform(b2Vec2(0.0f, 0.0f), 0.0f);
    m_runner.position = b2Vec2(5.0f, 0.0f);  // 24 short of the beat
    m_runner.respawnIssued = true;
    beats.calls.clear();

    instance->Update(kStep);
    EXPECT_TRUE(beats.calls.empty()) << "no trigger and no update: " << beats.calls.front();
    EXPECT_FALSE(instance->IsSpawned());
    EXPECT_EQ(instance->GetPosition(), Vector4(29.0f, 1.0f, 0.0f, 0.0f));
    EXPECT_EQ(instance->GetPreviousPosition(), instance->GetPosition());
    EXPECT_EQ(instance->GetBody()->GetPosition(), b2Vec2(29.0f, 1.0f)) << "the body is held at the beat";

    m_runner.respawnIssued = false;
    instance->Update(kStep);
    EXPECT_EQ(beats.calls, (std::vector<std::string>{"Spawn 0", "Idle 0", "Update 0"}));
    instance.reset();
    DestroyPhysicsWorld();
}
