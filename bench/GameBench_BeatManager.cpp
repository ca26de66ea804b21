// One fixed step of the four players' beat managers over a level of 2,000
// objects written from the demo libraries' beat types (BenchLevels) and
// loaded through the game's challenge step: the demo libraries' own
// templates with their part scenes and effects, and bodies in the level's
// physics world as the runners' reach gives them. A stand-in runner with
// its camera crosses the level at the run speed: beats spawn their triggers
// as the runner nears, update, get and lose their bodies, and retire behind
// the camera. Its limit is 2% of a 60 Hz frame (0.333 ms); counters give the
// step's time, its share of that limit (budget), the most engine heap
// allocations of any step of the passes over the level after the first
// (allocs_per_step) and the most heap calls of the program's thread in such
// a step (heap_calls_per_step), and the same of the first pass after its
// first step, while the effects' and parts' pools grow to what the level
// needs (first_pass_allocs_per_step, first_pass_heap_calls_per_step).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/BenchGame.h"
#include "bench/support/BenchLevels.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/HeapCalls.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/Memory.h"
#include "game/beats/BeatBodyReach.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kLimitSeconds = 0.02 / 60.0;
constexpr int kPlayers = 4;
constexpr int kObjects = 2000;
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;  // 4 units a beat at 160 beats a minute

class BenchRunner : public PhysicsPlayer {
public:
    explicit BenchRunner(int playerIndex) : m_index(playerIndex) {}
    int GetIndex() const override { return m_index; }
    int GetActState() const override { return kActStateIdle; }
    b2Vec2 GetPosition2D() const override { return position; }
    b2Vec2 GetVelocity() const override { return b2Vec2(kRunSpeed, 0.0f); }
    b2Vec2 GetAcceleration() const override { return b2Vec2(0.0f, 0.0f); }
    float GetGravityScale() const override { return 1.0f; }
    void GetAnimBounds(float out[4]) const override {
        out[0] = -0.25f;
        out[1] = 0.0f;
        out[2] = 0.25f;
        out[3] = 1.0f;
    }
    bool IsHit() const override { return false; }
    bool IsRespawnIssued() const override { return false; }
    void SetHit(bool) override {}
    void SetBonkFlag(PlayerBonkFlag) override {}
    void SetGrounded(bool) override {}
    void SetRailContact(void*) override {}
    void SetBounce(int, BeatFace*) override {}
    void SetFan(float, int, BeatFace*) override {}

    b2Vec2 position = b2Vec2(0.0f, 0.0f);

private:
    int m_index;
};

// Every player's manager empty, then holding the level's objects, the
// runners at the start and the first step taken.
void StartLevel(BeatManager* managers[], BenchRunner* runners[], const ChallengeResource& level) {
    for (int p = 0; p < kPlayers; ++p) {
        managers[p]->Reset();
        managers[p]->ResetSpawnClock();
        for (int i = 0; i < level.GetObjectCount(); ++i) {
            const ChallengeObject& object = level.GetObject(i);
            managers[p]->SpawnBeat(object.spawnTime, managers[p]->FindTemplate(object.name),
                                   static_cast<float>(object.x), static_cast<float>(object.y), 1, &object.params);
        }
        runners[p]->position = b2Vec2(0.0f, 0.0f);
    }
}

void Step(BeatManager* managers[], BenchRunner* runners[]) {
    UpdateBeatBodyReach();
    for (int p = 0; p < kPlayers; ++p) {
        runners[p]->position.x += kRunSpeed * kStep;
        GetPlayerCamera(p)->GetLens()->Snap(Vector4(runners[p]->position.x, 0.0f, 0.0f, 0.0f), 0.0f);
        managers[p]->Update(kStep);
    }
}

void BM_BeatManagersUpdate(benchmark::State& state) {
    if (!OpenBenchGame()) {
        state.SkipWithError("no window for the demo beats' models");
        return;
    }
    WriteGeneratedLevel(BenchDataDir(), kObjects);
    World* world = GetCurrentWorld();
    world->CreateChallenge();
    BeatManager* managers[kPlayers];
    for (int p = 0; p < kPlayers; ++p) {
        managers[p] = GetBeatManager(p);
        managers[p]->LoadWorldLibrary();
    }
    PumpBenchLoads();
    const ChallengeResource* level = world->GetChallenge()->GetChallengeResource();
    if (level == nullptr || level->GetObjectCount() != kObjects) {
        state.SkipWithError("the written level did not load");
        CloseBenchGame();
        return;
    }
    float levelEnd = 0.0f;
    for (int i = 0; i < level->GetObjectCount(); ++i)
        if (static_cast<float>(level->GetObject(i).x) > levelEnd) levelEnd = static_cast<float>(level->GetObject(i).x);
    levelEnd += 40.0f;

    BenchRunner* runners[kPlayers];
    for (int p = 0; p < kPlayers; ++p) {
        runners[p] = new BenchRunner(p);
        SetPlayer(p, runners[p]);
    }
    StartLevel(managers, runners, *level);
    Step(managers, runners);
    uint64_t mostAllocations = 0;
    uint64_t mostHeapCalls = 0;
    uint64_t mostFirstPassAllocations = 0;
    uint64_t mostFirstPassHeapCalls = 0;
    bool firstPass = true;
    double seconds = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        if (runners[0]->position.x > levelEnd) {
            state.PauseTiming();
            StartLevel(managers, runners, *level);
            Step(managers, runners);
            state.ResumeTiming();
            firstPass = false;
        }
        const uint64_t before = GetAllocationCallCount();
        const uint64_t heapBefore = GetHeapAllocationCalls() + GetHeapFreeCalls();
        const double step = PairedTiming::Time([&] { Step(managers, runners); });
        const uint64_t allocations = GetAllocationCallCount() - before;
        const uint64_t heapCalls = GetHeapAllocationCalls() + GetHeapFreeCalls() - heapBefore;
        uint64_t& mostOfPass = firstPass ? mostFirstPassAllocations : mostAllocations;
        uint64_t& mostHeapOfPass = firstPass ? mostFirstPassHeapCalls : mostHeapCalls;
        if (allocations > mostOfPass) mostOfPass = allocations;
        if (heapCalls > mostHeapOfPass) mostHeapOfPass = heapCalls;
        state.SetIterationTime(step);
        seconds += step;
        ++steps;
    }
    state.counters["step_us"] = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0.0;
    state.counters["budget"] = steps > 0 ? seconds / static_cast<double>(steps) / kLimitSeconds : 0.0;
    state.counters["allocs_per_step"] = static_cast<double>(mostAllocations);
    state.counters["heap_calls_per_step"] = IsCountingHeapCalls() ? static_cast<double>(mostHeapCalls) : -1.0;
    state.counters["first_pass_allocs_per_step"] = static_cast<double>(mostFirstPassAllocations);
    state.counters["first_pass_heap_calls_per_step"] =
        IsCountingHeapCalls() ? static_cast<double>(mostFirstPassHeapCalls) : -1.0;

    for (int p = 0; p < kPlayers; ++p) {
        managers[p]->Reset();
        // The game's runners back in their slots for the set-up's close.
        SetPlayer(p, &GetPlayerObject(p));
        delete runners[p];
    }
    CloseBenchGame();
}

}  // namespace

BENCHMARK(BM_BeatManagersUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
