// One fixed step of the four players' beat managers over a whole written
// level (2,000 objects each, read through the challenge loader), while a
// stand-in runner with its camera crosses it at the run speed: beats spawn
// their triggers as the runner nears, update, and retire behind the camera.
// Its limit is 2% of a 60 Hz frame (0.333 ms); counters give the step's
// time, its share of that limit (budget), and the most heap allocations of
// any step after the first.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/ChallengeWriter.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Memory.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "game/beats/BeatInstanceKinds.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/ChallengeResource.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kLimitSeconds = 0.02 / 60.0;
constexpr int kPlayers = 4;
constexpr int kObjects = 2000;
constexpr float kRunSpeed = 4.0f * 160.0f / 60.0f;  // 4 units a beat at 160 beats a minute
constexpr float kSpacing = 2.0f;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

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
    void SetBounce(int, BeatInstance*) override {}
    void SetFan(float, int, BeatInstance*) override {}

    b2Vec2 position = b2Vec2(0.0f, 0.0f);

private:
    int m_index;
};

// A beat with the common behaviour and no looks.
class BenchBeat : public BeatTemplate {
public:
    explicit BenchBeat(const BeatTemplateArgs& args) : BeatTemplate(args) {}
    int32_t GetType() const override { return 21; }
    BeatInstance* CreateInstance(int, const BeatSpawnRequest& request) override {
        return new GenericBeatInstance(request);
    }
};

std::string BuildLevel() {
    ChallengeDef def;
    for (int i = 0; i < kObjects; ++i) {
        ChallengeObjectDef object;
        object.name = "Bench";
        object.x = static_cast<int32_t>(kSpacing * static_cast<float>(i)) + 20;
        def.objects.push_back(object);
    }
    std::string bytes;
    std::string error;
    if (!BuildChallengeFile(def, &bytes, &error)) Fail(error);
    return bytes;
}

// Every player's manager empty, then holding the level's objects, the
// runners at the start and the first step taken.
void StartLevel(BeatManager* managers[], BenchRunner* runners[], const ChallengeResource& level, BeatTemplate* beat) {
    for (int p = 0; p < kPlayers; ++p) {
        managers[p]->Reset();
        managers[p]->ResetSpawnClock();
        for (int i = 0; i < level.GetObjectCount(); ++i) {
            const ChallengeObject& object = level.GetObject(i);
            managers[p]->SpawnBeat(object.spawnTime, beat, static_cast<float>(object.x), static_cast<float>(object.y),
                                   1, &object.params);
        }
        runners[p]->position = b2Vec2(0.0f, 0.0f);
    }
}

void Step(BeatManager* managers[], BenchRunner* runners[]) {
    for (int p = 0; p < kPlayers; ++p) {
        runners[p]->position.x += kRunSpeed * kStep;
        GetPlayerCamera(p)->GetLens()->Snap(Vector4(runners[p]->position.x, 0.0f, 0.0f, 0.0f), 0.0f);
        managers[p]->Update(kStep);
    }
}

void BM_BeatManagersUpdate(benchmark::State& state) {
    ResourceManager::GetDatabase().Init(64);
    const std::string file = BuildLevel();
    ScopedResourceId scope("bench.challenge", kChallengeResourceType, kScopedResourceIdTransient);
    auto* level = new ChallengeResource(scope.Get());
    DataBuffer* buffer = DataBuffer::Wrap(const_cast<char*>(file.data()), static_cast<uint32_t>(file.size()));
    level->Load(buffer);
    buffer->Release();

    BeatTemplateArgs args;
    args.name = "Bench";
    args.bounds[0] = -0.5f;
    args.bounds[2] = 1.0f;
    args.bounds[3] = 1.0f;
    BenchBeat beat(args);
    BeatManager* managers[kPlayers];
    BenchRunner* runners[kPlayers];
    for (int p = 0; p < kPlayers; ++p) {
        managers[p] = new BeatManager(p);
        runners[p] = new BenchRunner(p);
        SetPlayer(p, runners[p]);
    }
    const float levelEnd = kSpacing * kObjects + 40.0f;

    StartLevel(managers, runners, *level, &beat);
    Step(managers, runners);
    uint64_t mostAllocations = 0;
    double seconds = 0.0;
    int64_t steps = 0;
    for (auto _ : state) {
        if (runners[0]->position.x > levelEnd) {
            state.PauseTiming();
            StartLevel(managers, runners, *level, &beat);
            Step(managers, runners);
            state.ResumeTiming();
        }
        uint64_t before = GetAllocationCallCount();
        const double step = PairedTiming::Time([&] { Step(managers, runners); });
        const uint64_t allocations = GetAllocationCallCount() - before;
        if (allocations > mostAllocations) mostAllocations = allocations;
        state.SetIterationTime(step);
        seconds += step;
        ++steps;
    }
    state.counters["step_us"] = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0.0;
    state.counters["budget"] = steps > 0 ? seconds / static_cast<double>(steps) / kLimitSeconds : 0.0;
    state.counters["allocs_per_step"] = static_cast<double>(mostAllocations);

    for (int p = 0; p < kPlayers; ++p) {
        delete managers[p];
        SetPlayer(p, nullptr);
        delete runners[p];
    }
    level->Release();
    ResourceManager::GetDatabase().Clear();
}

}  // namespace

BENCHMARK(BM_BeatManagersUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
