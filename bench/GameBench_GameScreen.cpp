// One fixed step of the in-game screen (GameScreen::Update) on the demo
// level that mkdata writes (world 0, level 0), with four runners, loaded
// and started as the screen stack loads and starts it: the sound manager's
// step, the HUD, the challenge's step, the players (physics, probes, states,
// cameras, beat managers), the level's end and the game beat clock. The
// runners jump the level's obstacles; once the level is complete, its end
// waited out and the screen faded to black, the level is visited again
// (stopped, unloaded, loaded and started, not timed). Its limit is 2% of a
// 60 Hz frame (0.333 ms). Counters: the step's time and its share of that
// limit (budget); the engine's allocations and the main thread's heap
// calls, the most of a step in which no state machine made a state (steady
// running; the heap calls of those that entered no state either); the most
// engine allocations beyond the new states themselves in steps that made
// states; the number of steady steps. Any allocation beyond the new states
// fails the benchmark.

#include <cstdio>
#include <cstdlib>

#include "bench/support/BenchGame.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/HeapCalls.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioTestView.h"
#include "engine/menu/MenuResource.h"
#include "engine/platform/os/Memory.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/sound/SoundManager.h"
#include "game/ui/GameScreen.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kLimitSeconds = 0.02 / 60.0;
constexpr int kPlayers = 4;
constexpr int kWarmUpSteps = 600;
constexpr int kObstacleType = 21;
constexpr float kJumpFrom = 0.5f;
constexpr float kJumpTo = 2.0f;

// Jump held while an obstacle is just ahead.
void Press() {
    for (int p = 0; p < kPlayers; ++p) {
        const float x = GetPlayerObject(p).GetPosition().x;
        uint32_t held = 0;
        for (BeatInstance* b = GetPlayerBeatManager(p)->GetActiveList(); b != nullptr; b = b->GetNext()) {
            const float ahead = b->GetPosition().x - x;
            if (b->GetTemplate()->GetType() == kObstacleType && ahead > kJumpFrom && ahead < kJumpTo) held = kInputJump;
        }
        PlayerInputSlot& slot = GetPlayerInputSlot(p);
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
    }
}

// The states of every runner's machines, to tell steady steps from those
// that made a state: a machine's Next makes at most one a step, held as its
// pending state until the next step enters it (deleting the one before); a
// Start puts one in at once.
struct States {
    const StateMachineState* current[kPlayers * 3] = {};
    const StateMachineState* pending[kPlayers * 3] = {};

    // The states made since the last call; *entered counts the machines
    // that entered another state.
    int Made(int* entered = nullptr) {
        int made = 0;
        if (entered != nullptr) *entered = 0;
        for (int p = 0; p < kPlayers; ++p) {
            Player& player = GetPlayerObject(p);
            const StateMachine* machines[3] = {&player.GetMoveMachine(), &player.GetActMachine(),
                                               &GetPlayerCamera(p)->GetStates()};
            for (int m = 0; m < 3; ++m) {
                const int i = 3 * p + m;
                const StateMachineState* nowPending = machines[m]->GetPending();
                const StateMachineState* nowCurrent = machines[m]->GetCurrent();
                if (nowPending != nullptr && nowPending != pending[i]) ++made;
                if (nowCurrent != nullptr && nowCurrent != current[i] && nowCurrent != pending[i]) ++made;
                if (entered != nullptr && nowCurrent != current[i]) ++*entered;
                pending[i] = nowPending;
                current[i] = nowCurrent;
            }
        }
        return made;
    }
};

// A visit as the screen stack makes one.
void Visit(GameScreen& screen) {
    screen.Load();
    PumpBenchLoads();
    screen.Start();
    screen.Update(0.0f);
    screen.PostUpdate(0.0f);
}

// A step as the frame update runs it: input, then the step.
void StepScreen(GameScreen& screen) {
    Press();
    screen.Update(kStep);
}

// The rest of the frame: the post-update and the overlay's fade. True when
// the level had ended (the stack would switch to the results) and is
// visited again.
bool FinishFrame(GameScreen& screen) {
    screen.PostUpdate(kStep);
    screen.RenderOverlay(false);
    if (screen.GetFade().GetMode() != kFadeOut || !screen.GetFade().IsDone()) return false;
    screen.Stop();
    screen.Unload();
    Visit(screen);
    return true;
}

void BM_GameScreenStep(benchmark::State& state) {
    if (!OpenBenchGame()) {
        state.SkipWithError("no window for the demo level's models");
        return;
    }
    MenuResource::RegisterType();
    // The sound project and its groups, on a device that drops the sound.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    SoundManager::Create();
    GameScreen screen;
    screen.Init();
    Visit(screen);
    for (int i = 0; i < kWarmUpSteps; ++i) {
        StepScreen(screen);
        FinishFrame(screen);
    }
    States states;
    states.Made();

    // Steps that made no state (steady running), and those that did: a
    // new state is allocated, and entering it deletes the one before.
    uint64_t mostSteady = 0;
    uint64_t mostSteadyHeapCalls = 0;
    uint64_t mostBeyondStates = 0;
    double seconds = 0.0;
    int64_t steps = 0;
    int64_t steadySteps = 0;
    int64_t visits = 0;
    for (auto _ : state) {
        const uint64_t before = GetAllocationCallCount();
        const uint64_t heapBefore = GetHeapAllocationCalls() + GetHeapFreeCalls();
        const double step = PairedTiming::Time([&] { StepScreen(screen); });
        const uint64_t allocations = GetAllocationCallCount() - before;
        const uint64_t heapCalls = GetHeapAllocationCalls() + GetHeapFreeCalls() - heapBefore;
        int entered = 0;
        const int made = states.Made(&entered);
        if (made == 0) {
            if (allocations > mostSteady) mostSteady = allocations;
            if (entered == 0 && heapCalls > mostSteadyHeapCalls) mostSteadyHeapCalls = heapCalls;
            ++steadySteps;
        } else {
            const uint64_t beyond = allocations > static_cast<uint64_t>(made) ? allocations - made : 0;
            if (beyond > mostBeyondStates) mostBeyondStates = beyond;
        }
        // The rest of the frame, and a new visit at the level's end, are not the step's.
        if (FinishFrame(screen)) ++visits;
        states.Made();
        state.SetIterationTime(step);
        seconds += step;
        ++steps;
    }
    state.counters["step_us"] = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0.0;
    state.counters["budget"] = steps > 0 ? seconds / static_cast<double>(steps) / kLimitSeconds : 0.0;
    state.counters["allocs_per_step"] = static_cast<double>(mostSteady);
    state.counters["allocs_beyond_states"] = static_cast<double>(mostBeyondStates);
    state.counters["heap_calls_per_step"] = IsCountingHeapCalls() ? static_cast<double>(mostSteadyHeapCalls) : -1.0;
    state.counters["steady_steps"] = static_cast<double>(steadySteps);
    state.counters["visits"] = static_cast<double>(visits);
    if (mostSteady != 0 || mostBeyondStates != 0) state.SkipWithError("the step allocated");
    screen.Stop();
    screen.Unload();
    screen.Shutdown();
    SoundManager::Destroy();
    MenuResource::UnregisterType();
    CloseBenchGame();
    // The audio layer's system goes too, for the benchmarks that start the game after this one.
    AudioTestReset();
}

}  // namespace

BENCHMARK(BM_GameScreenStep)->Iterations(3000)->UseManualTime()->Unit(benchmark::kMicrosecond);
