// Listeners that add or remove listeners of the set that is telling them:
// the walk goes on over everyone else, an added one is first told at the
// set's next tick, a removed one is never called again, and ticks allocate
// nothing. Each scenario runs with the roles laid out in both address orders,
// since a set tells its listeners by address.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/platform/os/Memory.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "tests/game/zavuzi/BeatClockTestSupport.h"

namespace {
constexpr int kPool = 24;
// From Start to the first beat tick, and on to the second.
constexpr int kUpdatesToFirstBeat = 22;
constexpr int kUpdatesToSecondBeat = 23;

enum Change { kAdd, kRemove };
struct Action {
    int actor;
    Change change;
    int target;
};

class ScriptedListener;
struct Stage {
    BeatClock* clock = nullptr;
    std::array<ScriptedListener*, kPool> roles{};
    std::array<bool, kPool> inSet{};
    std::vector<Action> actions;
    bool armed = false;
};

class ScriptedListener : public BeatListener {
public:
    void OnTick(uint32_t) override {
        ++calls;
        EXPECT_FALSE(touched) << "role " << role << " told in the walk that added or removed it";
        if (!stage->armed) return;
        for (const Action& action : stage->actions) {
            if (action.actor != role) continue;
            ScriptedListener* target = stage->roles[action.target];
            bool held = stage->inSet[action.target];
            if (action.change == kAdd) {
                stage->clock->AddBeatListener(target);
                if (!held) target->touched = true;
            } else {
                stage->clock->RemoveBeatListener(target);
                if (held) target->touched = true;
            }
            stage->inSet[action.target] = action.change == kAdd;
        }
    }

    Stage* stage = nullptr;
    int role = 0;
    int calls = 0;
    bool touched = false;
};

std::vector<Action> AddsFrom(int actor, int first, int last) {
    std::vector<Action> actions;
    for (int target = first; target <= last; ++target) actions.push_back({actor, kAdd, target});
    return actions;
}
}  // namespace

TEST(BeatClockListenerChanges, DuringTheWalkOfTheirOwnSet) {
    struct Scenario {
        const char* label;
        int held;                     // roles 0 .. held-1 are in the beat set at the start
        std::vector<Action> actions;  // done by their actor when it is told the first beat
        std::vector<int> secondBeat;  // calls of roles 0, 1, ... at the next beat (later roles 0)
    } scenarios[] = {
        {"a listener removes itself", 3, {{0, kRemove, 0}}, {0, 1, 1}},
        {"a listener removes another", 3, {{0, kRemove, 2}}, {1, 1, 0}},
        {"every listener removes itself",
         4,
         {{0, kRemove, 0}, {1, kRemove, 1}, {2, kRemove, 2}, {3, kRemove, 3}},
         {0, 0, 0, 0}},
        {"one listener removes all the others", 4, {{0, kRemove, 1}, {0, kRemove, 2}, {0, kRemove, 3}}, {1, 0, 0, 0}},
        {"a listener adds another", 2, {{0, kAdd, 2}}, {1, 1, 1}},
        {"enough listeners added to move the set's storage", 2, AddsFrom(0, 2, kPool - 1), std::vector<int>(kPool, 1)},
        {"adding a listener already held", 3, {{0, kAdd, 1}}, {1, 1, 1}},
        {"removed and added back in one walk", 3, {{1, kRemove, 2}, {1, kAdd, 2}}, {1, 1, 1}},
        {"added and removed in one walk", 2, {{0, kAdd, 2}, {0, kRemove, 2}}, {1, 1, 0}},
    };
    for (const Scenario& scenario : scenarios) {
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(scenario.label) + (reversed ? ", roles in reverse address order" : ""));
            BeatClock clock;
            clock.SetTempo(160.0f, 4.0f);
            Stage stage;
            stage.clock = &clock;
            stage.actions = scenario.actions;
            std::array<ScriptedListener, kPool> pool;
            for (int role = 0; role < kPool; ++role) {
                ScriptedListener& listener = pool[reversed ? kPool - 1 - role : role];
                listener.stage = &stage;
                listener.role = role;
                stage.roles[role] = &listener;
                stage.inSet[role] = role < scenario.held;
                if (role < scenario.held) clock.AddBeatListener(&listener);
            }
            clock.Start();
            for (ScriptedListener& listener : pool) listener.calls = 0;

            stage.armed = true;
            for (int i = 0; i < kUpdatesToFirstBeat; ++i) clock.Update(kStep);
            stage.armed = false;
            ASSERT_EQ(clock.GetBeatIndex(), 1u);
            for (int role = 0; role < kPool; ++role) {
                const ScriptedListener& listener = *stage.roles[role];
                // Those added or removed were checked in the walk; the others are told once.
                if (listener.touched) continue;
                EXPECT_EQ(listener.calls, role < scenario.held ? 1 : 0) << "role " << role;
            }

            for (ScriptedListener& listener : pool) {
                listener.calls = 0;
                listener.touched = false;
            }
            for (int i = 0; i < kUpdatesToSecondBeat; ++i) clock.Update(kStep);
            ASSERT_EQ(clock.GetBeatIndex(), 2u);
            for (int role = 0; role < kPool; ++role) {
                bool listed = role < static_cast<int>(scenario.secondBeat.size());
                int expected = listed ? scenario.secondBeat[role] : 0;
                EXPECT_EQ(stage.roles[role]->calls, expected) << "role " << role << " at the next beat";
            }
        }
    }
}

namespace {
// Leaves its set and joins it again every time it is told.
class RejoiningListener : public BeatListener {
public:
    explicit RejoiningListener(BeatClock& clock) : m_clock(clock) {}
    void OnTick(uint32_t) override {
        ++calls;
        m_clock.RemoveQuarterBeatListener(this);
        m_clock.AddQuarterBeatListener(this);
    }
    int calls = 0;

private:
    BeatClock& m_clock;
};

class QuietListener : public BeatListener {
public:
    void OnTick(uint32_t) override { ++calls; }
    int calls = 0;
};
}  // namespace

TEST(BeatClockListenerChanges, TicksAllocateNothing) {
    BeatClock clock;
    clock.SetTempo(160.0f, 4.0f);
    std::array<QuietListener, 8> quiet;
    for (QuietListener& listener : quiet) {
        clock.AddBarListener(&listener);
        clock.AddBeatListener(&listener);
        clock.AddHalfBeatListener(&listener);
        clock.AddQuarterBeatListener(&listener);
    }
    RejoiningListener rejoining(clock);
    QuietListener quarterOnly;
    clock.AddQuarterBeatListener(&rejoining);
    clock.AddQuarterBeatListener(&quarterOnly);
    clock.Start();
    // Its first rejoin may make room once.
    for (int i = 0; i < kUpdatesToFirstBeat; ++i) clock.Update(kStep);

    uint64_t before = GetAllocationCallCount();
    for (int i = 0; i < 10800; ++i) clock.Update(kStep);
    uint64_t allocations = GetAllocationCallCount() - before;
    EXPECT_EQ(allocations, 0u);
    // Rejoining in its own walk, it is still told exactly once per tick.
    EXPECT_EQ(rejoining.calls, quarterOnly.calls);
    EXPECT_GT(quarterOnly.calls, 1900);
}
