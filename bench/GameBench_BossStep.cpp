// One fixed step of each boss in the boss harness (a boss adds itself to the
// harness's kinds and so to this benchmark): the boss's Update after the
// runner and the beat clock have moved on, from the steady chase that
// follows its first 200 scripted steps, without a trace. Its limit is 1% of
// a 60 Hz frame (0.167 ms); counters give the step's time, its share of that
// limit (budget), and the heap allocations of the first timed step and the
// most of any later one.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/BenchDir.h"
#include "bench/support/PairedTiming.h"
#include "engine/platform/os/Memory.h"
#include "game/bosses/LevelBoss.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/bossharness/BossHarness.h"
#include "tests/bossharness/BossHarnessSound.h"

namespace {

constexpr double kLimitSeconds = 0.01 / 60.0;
constexpr int kWarmSteps = 200;

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "bench: %s\n", what.c_str());
    std::exit(1);
}

void BM_BossStep(benchmark::State& state, const BossHarnessKind* kind) {
    std::string error;
    if (!StartBossHarnessSound(MakeBenchDir(), &error)) Fail(error);
    {
        BossHarness harness(*kind);
        BossScript script;
        if (!script.Parse(kind->defeatScript, &error)) Fail(error);
        // The warm-up keeps to the steps before the script's first action.
        int warm = kWarmSteps;
        if (!script.actions.empty() && script.actions[0].step < warm) warm = script.actions[0].step;
        for (int i = 0; i < warm; ++i) harness.Step(nullptr);

        LevelBoss& boss = harness.GetBoss();
        BeatClock* clock = GetGameBeatClock();
        auto step = [&] {
            harness.GetRunner().Step(kBossHarnessStep);
            clock->Update(kBossHarnessStep);
            uint64_t before = GetAllocationCallCount();
            const double seconds = PairedTiming::Time([&] { boss.Update(kBossHarnessStep); });
            harness.GetServices().Events().clear();
            return std::make_pair(seconds, GetAllocationCallCount() - before);
        };
        const uint64_t firstAllocations = step().second;
        uint64_t mostAllocations = 0;
        double seconds = 0.0;
        int64_t steps = 0;
        for (auto _ : state) {
            auto [time, allocations] = step();
            if (allocations > mostAllocations) mostAllocations = allocations;
            state.SetIterationTime(time);
            seconds += time;
            ++steps;
        }
        state.counters["step_us"] = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0.0;
        state.counters["budget"] = steps > 0 ? seconds / static_cast<double>(steps) / kLimitSeconds : 0.0;
        state.counters["allocs_first"] = static_cast<double>(firstAllocations);
        state.counters["allocs_per_step"] = static_cast<double>(mostAllocations);
    }
    StopBossHarnessSound();
}

const bool kRegistered = [] {
    for (const BossHarnessKind* const* kind = GetBossHarnessKinds(); *kind != nullptr; ++kind) {
        std::string name = std::string("BM_BossStep/") + (*kind)->name;
        benchmark::RegisterBenchmark(name.c_str(), BM_BossStep, *kind)->UseManualTime()->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
