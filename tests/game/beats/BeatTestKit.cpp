/*
 * Provides test doubles and a fixture for exercising beat templates and their instances. The
 * recording template logs each overridden operation, then forwards it to the real base behaviour
 * unless the test has listed that operation as skipped. The fixture installs global state before a
 * test, creates instances through the template so that creation is logged too, and owns them until
 * teardown. Teardown undoes the globals as well, so one test does not leak into the next.
 */
#include "tests/game/beats/BeatTestKit.h"

#include <algorithm>

#include "game/beats/BeatSavedRequests.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PlayerSlots.h"

void StandInRunner::GetAnimBounds(float out[4]) const {
    out[0] = -0.25f;
    out[1] = 0.0f;
    out[2] = 0.25f;
    out[3] = 1.0f;
}

RecordingTemplate::RecordingTemplate(int type, const BeatTemplateArgs& args) : BeatTemplate(args), m_type(type) {}

// The entry is logged before the skip check, so suppressed operations still show up. With "Hit" in
// skipped, a hit by player 1 appends "Hit 1" and returns false, and the caller leaves out the base
// call. Matching uses the bare operation name, so a skip applies to every player.
bool RecordingTemplate::Note(const char* operation, int playerIndex) {
    calls.push_back(std::string(operation) + " " + std::to_string(playerIndex));
    return std::find(skipped.begin(), skipped.end(), operation) == skipped.end();
}

BeatInstance* RecordingTemplate::CreateInstance(int playerIndex, const BeatSpawnRequest& request) {
    ++createCalls;
    // The result is ignored: listing "Create" in skipped does not stop creation. Only
    // nullInstances does, and it counts down, so a value of 2 makes the next two calls return null
    // while still being counted and logged.
    Note("Create", playerIndex);
    if (nullInstances > 0) {
        --nullInstances;
        return nullptr;
    }
    return new GenericBeatInstance(request);
}

void RecordingTemplate::UpdateInstance(BeatInstance* instance, float dt) {
    if (Note("Update", instance->GetPlayerIndex())) BeatTemplate::UpdateInstance(instance, dt);
}

void RecordingTemplate::OnContact(BeatInstance* instance, int playerIndex) {
    if (Note("Contact", playerIndex)) BeatTemplate::OnContact(instance, playerIndex);
}

void RecordingTemplate::OnHit(BeatInstance* instance, int playerIndex) {
    if (Note("Hit", playerIndex)) BeatTemplate::OnHit(instance, playerIndex);
}

void RecordingTemplate::OnKick(BeatInstance* instance, int playerIndex) {
    if (Note("Kick", playerIndex)) BeatTemplate::OnKick(instance, playerIndex);
}

void RecordingTemplate::OnBlock(BeatInstance* instance, int playerIndex) {
    if (Note("Block", playerIndex)) BeatTemplate::OnBlock(instance, playerIndex);
}

void RecordingTemplate::OnSuccess(BeatInstance* instance, int playerIndex) {
    if (Note("Success", playerIndex)) BeatTemplate::OnSuccess(instance, playerIndex);
}

void RecordingTemplate::OnFailure(BeatInstance* instance, int playerIndex) {
    if (Note("Failure", playerIndex)) BeatTemplate::OnFailure(instance, playerIndex);
}

void RecordingTemplate::OnIdle(BeatInstance* instance, int playerIndex) {
    // Sampled before the skip check and the base handler, so the offset is the one at trigger time
    // and is kept even when idle is skipped. Activate and spawn append to the same list in call
    // order.
    triggerOffsets.push_back(instance->GetOffsetFromPlayer().x);
    if (Note("Idle", playerIndex)) BeatTemplate::OnIdle(instance, playerIndex);
}

void RecordingTemplate::OnActivate(BeatInstance* instance, int playerIndex) {
    triggerOffsets.push_back(instance->GetOffsetFromPlayer().x);
    if (Note("Activate", playerIndex)) BeatTemplate::OnActivate(instance, playerIndex);
}

void RecordingTemplate::OnSpawn(BeatInstance* instance, int playerIndex) {
    triggerOffsets.push_back(instance->GetOffsetFromPlayer().x);
    if (Note("Spawn", playerIndex)) BeatTemplate::OnSpawn(instance, playerIndex);
}

void RecordingTemplate::OnReset(BeatInstance* instance, int playerIndex) {
    if (Note("Reset", playerIndex)) BeatTemplate::OnReset(instance, playerIndex);
}

BeatTemplateArgs UnitBeatArgs(const char* name) {
    BeatTemplateArgs args;
    args.name = name;
    // bounds[1] is not set here and keeps the default from BeatTemplateArgs.
    args.bounds[0] = -0.5f;
    args.bounds[2] = 1.0f;
    args.bounds[3] = 1.0f;
    return args;
}

BeatSpawnRequest Placement(BeatTemplate* beatTemplate, float x, float y, int playerIndex) {
    BeatSpawnRequest request;
    request.beatTemplate = beatTemplate;
    request.x = x;
    request.y = y;
    request.playerIndex = playerIndex;
    return request;
}

void BeatTest::SetUp() {
    m_tuning = std::make_unique<TuningSnapshot>();
    SetPlayer(0, &m_runner);
    CreateCameras();
}

void BeatTest::TearDown() {
    // Instances go first, while the players, cameras and tuning set up for them still exist.
    m_instances.clear();
    // Clears every slot, not just slot 0 from SetUp, so players a test added are removed too.
    for (int i = 0; i < kPlayerCount; ++i) SetPlayer(i, nullptr);
    SetCurrentWorldIndex(-1);
    SetGameRandomSource(nullptr);
    ClearSavedBeatRequests();
    DestroyCameras();
    m_tuning.reset();
}

BeatInstance* BeatTest::Make(RecordingTemplate* beatTemplate, float x, float y) {
    // The list takes ownership, so callers must not delete the returned pointer. A null creation
    // is stored as an empty entry and returned as null.
    m_instances.emplace_back(beatTemplate->CreateInstance(0, Placement(beatTemplate, x, y)));
    return m_instances.back().get();
}
