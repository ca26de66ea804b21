// One fixed step of the players manager (UpdatePlayers, then the game beat
// clock) with four runners on a level of the row's object count (12, 200,
// 2,000), written in place of the demo level that mkdata writes (world 0,
// level 1) from the demo libraries' beat types (BenchLevels), loaded whole
// through the game's resource steps under a window:
// each runner's physics, probes, move and act states, camera states and beat
// manager. The runners jump the obstacles and the level is restarted as the
// game restarts it once all four are through, or after 3,000 steps (about
// 530 units: the longer levels are never run to their end). The level has no
// ground under the run-in, so every run begins with a fall, a bonk and the
// ride back to the start marker before the run over the level.
// Its limit is 2% of a 60 Hz frame (0.333 ms). Counters: the step's time and
// its share of that limit (budget), over the steps of the run; the first step
// of each (re)start, which spawns the level's every beat for all four
// players, apart (start_step_us); every heap call of the program's main
// thread, the most of a steady step that also entered no state (the state
// before is deleted then) (heap_calls_per_step: malloc, calloc, realloc,
// the aligned allocations and free, Box2D's and the C++ library's
// included); the engine's allocations, the most of a step in
// which nothing new started (allocs_per_step: steady running), the most
// beyond the new states themselves in steps where state machines made
// states, and the most per effect in steps where beats played effects (each
// play makes an effect instance); and how many states and beat effects the
// measured steps made.

#include <cstdio>
#include <cstdlib>

#include "bench/support/BenchGame.h"
#include "bench/support/BenchLevels.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/HeapCalls.h"
#include "bench/support/PairedTiming.h"
#include "engine/effects/EffectsResource.h"
#include "engine/platform/os/Memory.h"
#include "engine/scene/SceneResource.h"
#include "game/beats/BeatInstance.h"
#include "game/beats/BeatLibraryResource.h"
#include "game/beats/BeatManager.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/ChallengeResource.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/LevelRails.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/GameResources.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterAnimResource.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LevelPlayBridge.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/PlayersManager.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr double kLimitSeconds = 0.02 / 60.0;
constexpr int kPlayers = 4;
constexpr int kWarmUpSteps = 1500;
// A level that has not ended by then is restarted anyway.
constexpr int kMostStepsOfALevel = 3000;
constexpr int kObstacleType = 21;
// Jump held while an obstacle lies this far ahead of the runner.
constexpr float kJumpFrom = 0.5f;
constexpr float kJumpTo = 2.0f;
// Three machines a runner: move states, act states, camera states.
constexpr int kMachines = kPlayers * 3;
// Effects on the live beats of all four players at once, at most.
constexpr int kMostBeatEffects = 512;
constexpr int kRunSet = 1;
constexpr PhysicsRect kRunnerBox = {-0.25f, 0.0f, 0.25f, 1.6f};

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(1);
}

StateMachine& Machine(int index) {
    Player& player = GetPlayerObject(index / 3);
    switch (index % 3) {
        case 0:
            return player.GetMoveMachine();
        case 1:
            return player.GetActMachine();
        default:
            return GetPlayerCamera(index / 3)->GetStates();
    }
}

// The demo character's airborne sets have no box, and a runner meets the
// level only through its current set's box: as the player tests do, each
// runner gets one run set with a box, which every set id then plays.
void GiveRunnerBox(Player& player) {
    CharacterAnimator& animator = player.GetAnimator();
    animator.Clear();
    animator.AddEntryWithBox(kRunSet, "Run", 1.0f, true, kRunnerBox, b2Vec2(0.0f, 0.8f));
    animator.NormaliseWeights();
    animator.Play(kRunSet, 0);
}

class Run {
public:
    void Start() {
        World* world = GetCurrentWorld();
        world->CreateChallenge();
        PumpBenchLoads();
        PreparePlayersForLevel();
        for (int p = 0; p < kPlayers; ++p) GiveRunnerBox(GetPlayerObject(p));
        world->StartChallenge();
        Challenge* challenge = world->GetChallenge();
        if (challenge == nullptr || challenge->GetChallengeResource() == nullptr) Fail("the demo level did not load");
        ResetPlayersForLevel(challenge->GetStartX(), challenge->GetStartY(), kResetLevelLoad);
        StartCameras();
    }

    // As the game's restart: the clock again, the beats back before the
    // level, every runner from the start. The finish countdown that the
    // first runner through started runs on through a restart: the level's
    // preparation, as a new visit of it makes, stops it.
    void Restart() {
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        World* world = GetCurrentWorld();
        world->FinishChallenge();
        const Challenge* challenge = world->GetChallenge();
        PreparePlayersForLevel();
        ResetPlayersForLevel(challenge->GetStartX(), challenge->GetStartY(), kResetRestart);
        StartCameras();
    }

    bool IsOver() const { return IsAllPlayersFinished() || m_levelSteps >= kMostStepsOfALevel; }

    // The inputs and the challenge's step, before the players.
    void PrepareStep() {
        Press();
        GetCurrentWorld()->StepChallenge(kStep);
    }

    // What is measured: the players, then the clock.
    static void Step() {
        UpdatePlayers(kStep);
        GetGameBeatClock()->Update(kStep);
    }

    // The new states the machines made since the last call: a machine's
    // Next makes at most one a step, held as its pending state until the
    // next step enters it; a Start puts one in at once. *entered counts the
    // machines that entered another state (deleting the one before).
    int CountNewStates(int* entered = nullptr) {
        int count = 0;
        if (entered != nullptr) *entered = 0;
        for (int m = 0; m < kMachines; ++m) {
            const StateMachine& machine = Machine(m);
            const StateMachineState* pending = machine.GetPending();
            const StateMachineState* current = machine.GetCurrent();
            if (pending != nullptr && pending != m_pending[m]) ++count;
            if (current != nullptr && current != m_current[m] && current != m_pending[m]) ++count;
            if (entered != nullptr && current != m_current[m]) ++*entered;
            m_pending[m] = pending;
            m_current[m] = current;
        }
        return count;
    }

    // The effects the live beats started since the last call: each play
    // makes a new effect instance on its beat.
    int CountNewBeatEffects() {
        int count = 0;
        int seen = 0;
        for (int p = 0; p < kPlayers; ++p) {
            for (BeatInstance* b = GetBeatManager(p)->GetActiveList(); b != nullptr; b = b->GetNext()) {
                for (int e = 0; e < b->GetEffectCount() && seen < kMostBeatEffects; ++e) {
                    const BeatEffect now = {b, b->GetEffect(e)};
                    bool known = false;
                    for (int k = 0; k < m_effectCount && !known; ++k)
                        known = m_effects[k].beat == now.beat && m_effects[k].effect == now.effect;
                    if (!known) ++count;
                    m_seenEffects[seen++] = now;
                }
            }
        }
        for (int k = 0; k < seen; ++k) m_effects[k] = m_seenEffects[k];
        m_effectCount = seen;
        return count;
    }

private:
    struct BeatEffect {
        const BeatInstance* beat;
        const EffectInstance* effect;
    };

    void StartCameras() {
        for (int p = 0; p < kPlayers; ++p) GetPlayerCamera(p)->StartRunIn(&GetPlayerObject(p));
        m_levelSteps = 0;
    }

    // Jump held while an obstacle is just ahead.
    void Press() {
        ++m_levelSteps;
        for (int p = 0; p < kPlayers; ++p) {
            Player& player = GetPlayerObject(p);
            const float x = player.GetPosition().x;
            uint32_t held = 0;
            for (BeatInstance* b = GetBeatManager(p)->GetActiveList(); b != nullptr; b = b->GetNext()) {
                const float ahead = b->GetPosition().x - x;
                if (b->GetTemplate()->GetType() == kObstacleType && ahead > kJumpFrom && ahead < kJumpTo)
                    held = kInputJump;
            }
            PlayerInputSlot& slot = GetPlayerInputSlot(p);
            slot.pressed = held & ~slot.held;
            slot.released = slot.held & ~held;
            slot.held = held;
        }
    }

    int m_levelSteps = 0;
    BeatEffect m_effects[kMostBeatEffects] = {};
    BeatEffect m_seenEffects[kMostBeatEffects] = {};
    int m_effectCount = 0;
    const StateMachineState* m_pending[kMachines] = {};
    const StateMachineState* m_current[kMachines] = {};
};

void BM_UpdatePlayers(benchmark::State& state) {
    if (!OpenBenchGame()) {
        state.SkipWithError("no window for the demo level's models");
        return;
    }
    const int objects = static_cast<int>(state.range(0));
    WriteGeneratedLevel(BenchDataDir(), objects);
    Run run;
    run.Start();
    for (int i = 0; i < kWarmUpSteps; ++i) {
        if (run.IsOver()) run.Restart();
        run.PrepareStep();
        Run::Step();
    }
    run.CountNewStates();
    run.CountNewBeatEffects();

    // Steps in which nothing started (steady running), those in which only
    // states were made, and those in which beats played effects.
    uint64_t mostSteady = 0;
    uint64_t mostSteadyHeapCalls = 0;
    uint64_t mostBeyondStates = 0;
    double mostPerEffect = 0.0;
    int64_t newStates = 0;
    int64_t beatEffects = 0;
    int64_t steadySteps = 0;
    double seconds = 0.0;
    int64_t steps = 0;
    double startSeconds = 0.0;
    int64_t starts = 0;
    bool startStep = false;
    for (auto _ : state) {
        if (run.IsOver()) {
            run.Restart();
            startStep = true;
            // The restart's own states and effects are not the step's.
            run.CountNewStates();
            run.CountNewBeatEffects();
        }
        run.PrepareStep();
        const uint64_t before = GetAllocationCallCount();
        const uint64_t heapBefore = GetHeapAllocationCalls() + GetHeapFreeCalls();
        const double step = PairedTiming::Time([] { Run::Step(); });
        const uint64_t allocations = GetAllocationCallCount() - before;
        const uint64_t heapCalls = GetHeapAllocationCalls() + GetHeapFreeCalls() - heapBefore;
        int entered = 0;
        const int made = run.CountNewStates(&entered);
        const int effects = run.CountNewBeatEffects();
        newStates += made;
        beatEffects += effects;
        const uint64_t beyond = allocations > static_cast<uint64_t>(made) ? allocations - made : 0;
        if (effects > 0) {
            const double perEffect = static_cast<double>(beyond) / effects;
            if (perEffect > mostPerEffect) mostPerEffect = perEffect;
        } else if (made > 0) {
            if (beyond > mostBeyondStates) mostBeyondStates = beyond;
        } else {
            if (allocations > mostSteady) mostSteady = allocations;
            // A state entered deletes the one before: its frees are the change's.
            if (entered == 0 && heapCalls > mostSteadyHeapCalls) mostSteadyHeapCalls = heapCalls;
            ++steadySteps;
        }
        state.SetIterationTime(step);
        if (startStep) {
            startSeconds += step;
            ++starts;
            startStep = false;
        } else {
            seconds += step;
            ++steps;
        }
    }
    // Over a whole run of the level (the first, short rounds are not), the
    // runners must have met beats and run between them.
    if (steps >= kMostStepsOfALevel && (steadySteps == 0 || beatEffects == 0))
        state.SkipWithError("the runners ran without meeting beats, or never ran between them");
    state.counters["step_us"] = steps > 0 ? seconds / static_cast<double>(steps) * 1e6 : 0.0;
    state.counters["budget"] = steps > 0 ? seconds / static_cast<double>(steps) / kLimitSeconds : 0.0;
    state.counters["start_step_us"] = starts > 0 ? startSeconds / static_cast<double>(starts) * 1e6 : 0.0;
    state.counters["objects"] =
        static_cast<double>(GetCurrentWorld()->GetChallenge()->GetChallengeResource()->GetObjectCount());
    state.counters["heap_calls_per_step"] = IsCountingHeapCalls() ? static_cast<double>(mostSteadyHeapCalls) : -1.0;
    state.counters["allocs_per_step"] = static_cast<double>(mostSteady);
    state.counters["allocs_beyond_states"] = static_cast<double>(mostBeyondStates);
    state.counters["allocs_per_beat_effect"] = mostPerEffect;
    state.counters["new_states"] = static_cast<double>(newStates);
    state.counters["beat_effects"] = static_cast<double>(beatEffects);
    CloseBenchGame();
}

}  // namespace

BENCHMARK(BM_UpdatePlayers)->Arg(12)->Arg(200)->Arg(2000)->UseManualTime()->Unit(benchmark::kMicrosecond);
