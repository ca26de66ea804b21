// One sound-manager update with the whole pool of 64 cues playing: the
// delayed starts, every cue's ease, poll and volume, the audio layer's
// step. Its limit is 2% of a 60 Hz frame (0.333 ms); counters give the
// update's time, its share of that limit (budget), and the heap allocations
// of the first update and the most of any later one.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "authoring/AudioBankWriter.h"
#include "authoring/AudioProjectWriter.h"
#include "authoring/PackageTocWriter.h"
#include "bench/support/BenchDir.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioTestView.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/os/Memory.h"
#include "engine/resource/ResourceManager.h"
#include "game/levels/GameResourcePools.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tools/mkdata/DemoSounds.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kLimitSeconds = 0.02 / 60.0;
// A day long, without group (ready without a bank), an instance per pool cue.
constexpr int kBenchEvent = 2000;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

// The demo project's groups and events with the bench's event, and a bank per group.
std::string WriteSoundData() {
    AudioProjectDef project = DemoSoundProject();
    project.events.push_back({kBenchEvent, "bench", -1, 24 * 3600 * 1000, kSoundPoolSize, 1});
    std::string dir = MakeBenchDir();
    std::string bytes;
    std::string error;
    if (!BuildAudioProject(project, &bytes, &error)) Fail(error);
    WriteBenchFile(dir, "Sounds/zintaro.fev", bytes);
    for (size_t g = 0; g < project.groups.size(); ++g) {
        if (!BuildAudioBank(DemoSoundBank(project, static_cast<int>(g)), &bytes, &error)) Fail(error);
        WriteBenchFile(dir, DemoSoundBankPath(project.groups[g]), bytes);
    }
    if (!WritePackageToc(dir, &error)) Fail(error);
    return dir;
}

void StartSound(const std::string& dir) {
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, dir.c_str(), kPathSize);
    ResourceManager::Init(config);
    CreateGameResourcePools();
    CreateGameBeatClock();
    SoundManager::Create();
    while (ResourceManager::IsLoading()) UpdateFileRequests();
}

void StopSound() {
    SoundManager::Destroy();
    DestroyGameResourcePools();
    CancelFileRequests();
    ResourceManager::Shutdown();
    AudioTestReset();
}

void BM_SoundManagerUpdate(benchmark::State& state) {
    StartSound(WriteSoundData());
    SoundManager& manager = *SoundManager::Instance();
    SoundCue* cues[kSoundPoolSize];
    for (SoundCue*& cue : cues)
        if ((cue = manager.PlaySound(kBenchEvent, 1.0f)) == nullptr) Fail("the pool is not free");

    uint64_t before = GetAllocationCallCount();
    manager.Update(kStep);
    const uint64_t firstAllocations = GetAllocationCallCount() - before;
    uint64_t mostAllocations = 0;
    double seconds = 0.0;
    int64_t updates = 0;
    for (auto _ : state) {
        before = GetAllocationCallCount();
        const double update = PairedTiming::Time([&] { manager.Update(kStep); });
        const uint64_t allocations = GetAllocationCallCount() - before;
        if (allocations > mostAllocations) mostAllocations = allocations;
        state.SetIterationTime(update);
        seconds += update;
        ++updates;
    }
    for (SoundCue* cue : cues)
        if (!cue->IsPlaying()) state.SkipWithError("a cue stopped playing during the run");
    state.counters["update_us"] = updates > 0 ? seconds / static_cast<double>(updates) * 1e6 : 0.0;
    state.counters["budget"] = updates > 0 ? seconds / static_cast<double>(updates) / kLimitSeconds : 0.0;
    state.counters["allocs_first"] = static_cast<double>(firstAllocations);
    state.counters["allocs_per_update"] = static_cast<double>(mostAllocations);
    StopSound();
}

}  // namespace

BENCHMARK(BM_SoundManagerUpdate)->UseManualTime()->Unit(benchmark::kMicrosecond);
