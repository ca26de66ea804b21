// Beats with bodies only within reach of the runner, and beats at rest
// ahead of the reach left out of their managers' updates: long scripted
// runs against the same runs with every live body on and every beat
// updated must come out the same, step by step (the runner, its states,
// the camera, the beats' triggers, places and outcomes), while far beats
// were in fact without their bodies and had them again as the runner or
// the beats neared, beats rested and came back, and retired beats had no
// body.

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatManager.h"
#include "game/levels/GameRandom.h"
#include "game/zavuzi/PlayersManagerCalls.h"
#include "tests/game/levels/play/BonkReplayFixture.h"

namespace {

// The game's calls with the reach never set: every live beat keeps its body
// on, and none rests.
class EveryBodyOn : public PlayersManagerCalls {
public:
    void ReachBeatBodies() override {}
};

struct ReachCase {
    const char* what;
    std::vector<ReplayBeat> beats;
    ReplayScript script;
    const char* state;  // a move state the run must reach
    bool pit = false;   // the ground drops away at x 100 (PitLevel), else LongLevel
    bool rests = true;  // beats rest ahead of the reach and come back
};

BeatLibraryRecordDef Record(const char* name, int32_t type, float width, float height) {
    BeatLibraryRecordDef record;
    record.name = name;
    record.type = type;
    record.width = width;
    record.height = height;
    return record;
}

// "" when a and b are equal, else the first line where they differ.
std::string FirstDifference(const std::string& a, const std::string& b) {
    size_t at = 0;
    int line = 1;
    while (at < a.size() && at < b.size()) {
        const size_t endA = a.find('\n', at);
        const size_t endB = b.find('\n', at);
        const std::string lineA = a.substr(at, endA - at);
        const std::string lineB = b.substr(at, endB - at);
        if (lineA != lineB) return "line " + std::to_string(line) + ": " + lineA + " | " + lineB;
        if (endA == std::string::npos || endB == std::string::npos) break;
        at = endA + 1;
        ++line;
    }
    return a.size() == b.size() ? std::string() : "one text is longer";
}

}  // namespace

class BeatBodyReach : public BonkReplay {
protected:
    // The kit's beats, and blocks that fly in from far ahead at their spawn
    // trigger (from beyond the reach, at a unit a step) and fly off when
    // blocked.
    BeatLibraryDef BeatRecords() const override {
        BeatLibraryDef library = ReplayTest::BeatRecords();
        BeatLibraryRecordDef block = Record("Block", 2, 1.0f, 1.0f);
        block.approachVelocity = {-60.0f, 0.0f};
        library.records.push_back(block);
        return library;
    }

    // Ground from x -30 to 600, a wall at 300: far more level than the reach.
    static ReplayLevel LongLevel() {
        ReplayLevel level;
        level.library.tiles = {BoxTile(0.0f, -1.0f, 10.0f, 0.0f), BoxTile(0.0f, 0.0f, 1.0f, 0.8f)};
        for (float x = -30.0f; x < 600.0f; x += 10.0f) level.tiles.push_back({0, x, 0.0f});
        level.tiles.push_back({1, 300.0f, 0.0f});
        level.end = b2Vec2(590.0f, 0.0f);
        return level;
    }

    // Ground from x -30 to 100, then a floor 30 lower on to 400.
    static ReplayLevel PitLevel() {
        ReplayLevel level;
        level.library.tiles = {BoxTile(0.0f, -1.0f, 10.0f, 0.0f)};
        for (float x = -30.0f; x < 100.0f; x += 10.0f) level.tiles.push_back({0, x, 0.0f});
        for (float x = 100.0f; x < 400.0f; x += 10.0f) level.tiles.push_back({0, x, -30.0f});
        level.end = b2Vec2(390.0f, -30.0f);
        return level;
    }

    void StartRun(Player& player) override {
        BonkReplay::StartRun(player);
        // The runner's animations draw from the game's random numbers while
        // the level is set up, as many times as the run before left it to.
        SeedGameRandom(1);
        if (m_everyBodyOn) SetPlayersManagerCalls(&m_calls);
        m_offLive = 0;
        m_cameBack = 0;
        m_wasOff.clear();
        m_restingMost = 0;
        m_woken = 0;
        m_rested.clear();
    }
    void EndRun(Player& player) override {
        SetPlayersManagerCalls(nullptr);
        BonkReplay::EndRun(player);
    }

    // The live beats as the triggers, the contacts and the probes left them,
    // and the order of the ones updated.
    std::string TraceColumns(int, Player&) override {
        const BeatManager* manager = GetBeatManager(0);
        int spawned = 0, idle = 0, activated = 0, done = 0, live = 0;
        double xs = 0.0, ys = 0.0;
        for (const BeatInstance* list :
             {manager->GetActiveList(), manager->GetParkedList(), manager->GetRestingList()}) {
            for (const BeatInstance* b = list; b != nullptr; b = b->GetNext()) {
                ++live;
                spawned += b->IsSpawned() ? 1 : 0;
                idle += b->IsIdle() ? 1 : 0;
                activated += b->IsActivated() ? 1 : 0;
                done += b->IsDone() ? 1 : 0;
                xs += b->GetPosition().x;
                ys += b->GetPosition().y;
            }
        }
        // The order of the updates: the active list keeps its order
        // ascending (OnStep), and resting beats come back at theirs.
        std::vector<const BeatInstance*> updated;
        for (const BeatInstance* list : {manager->GetActiveList(), manager->GetRestingList()})
            for (const BeatInstance* b = list; b != nullptr; b = b->GetNext()) updated.push_back(b);
        std::sort(updated.begin(), updated.end(),
                  [](const BeatInstance* a, const BeatInstance* b) { return a->GetListOrder() < b->GetListOrder(); });
        double order = 0.0;
        for (size_t i = 0; i < updated.size(); ++i)
            order += static_cast<double>(i + 1) * static_cast<double>(updated[i]->GetPosition().x);
        char line[160];
        std::snprintf(line, sizeof(line), " beats %d %d %d %d %d at %.4f %.4f order %.4f", live, spawned, idle,
                      activated, done, xs, ys, order);
        return line;
    }

    void OnStep(int step, Player& player) override {
        BonkReplay::OnStep(step, player);
        const BeatManager* manager = GetBeatManager(0);
        int off = 0;
        int resting = 0;
        for (const BeatInstance* b = manager->GetRestingList(); b != nullptr; b = b->GetNext()) {
            ++resting;
            m_rested[b] = true;
            EXPECT_TRUE(b->GetBody() == nullptr || !b->GetBody()->IsEnabled()) << "a resting body at step " << step;
        }
        for (const BeatInstance* b = manager->GetActiveList(); b != nullptr; b = b->GetNext()) {
            if (b->GetNext() != nullptr) {
                EXPECT_LT(b->GetListOrder(), b->GetNext()->GetListOrder()) << "at step " << step;
            }
            bool& rested = m_rested[b];
            if (rested) ++m_woken;
            rested = false;
        }
        if (resting > m_restingMost) m_restingMost = resting;
        for (const BeatInstance* list :
             {manager->GetActiveList(), manager->GetParkedList(), manager->GetRestingList()}) {
            for (const BeatInstance* b = list; b != nullptr; b = b->GetNext()) {
                const bool enabled = b->GetBody() != nullptr && b->GetBody()->IsEnabled();
                if (!enabled) ++off;
                bool& wasOff = m_wasOff[b];
                if (enabled && wasOff) ++m_cameBack;
                wasOff = !enabled;
            }
        }
        for (const BeatInstance* b = manager->GetRetiredList(); b != nullptr; b = b->GetNext())
            EXPECT_EQ(b->GetBody(), nullptr) << "a retired beat's body at step " << step;
        if (off > m_offLive) m_offLive = off;
    }

    bool m_everyBodyOn = false;
    EveryBodyOn m_calls;
    int m_offLive = 0;   // the most live beats without a body, or with it off, in a step
    int m_cameBack = 0;  // beats without a body, or with it off, that had it on again
    std::map<const BeatInstance*, bool> m_wasOff;
    int m_restingMost = 0;  // the most beats resting in a step
    int m_woken = 0;        // resting beats that came back to the active list
    std::map<const BeatInstance*, bool> m_rested;
};

TEST_F(BeatBodyReach, RunsComeOutAsWithEveryBodyOn) {
    std::vector<ReachCase> cases;
    {
        // Trampolines sunk into the ground bounce the runner all down the
        // level; the landing probe of each bounce looks far ahead for the
        // next one.
        ReachCase c{"trampolines", {}, {}, "GoombaJumping"};
        for (float x = 20.0f; x < 290.0f; x += 9.0f)
            c.beats.push_back({x < 150.0f ? "Bounce" : "SuperBounce", x, -0.95f});
        c.script.steps = 1800;
        cases.push_back(c);
    }
    {
        // Blocks that fly in from beyond the reach; held blocking, the
        // runner throws them off ahead again.
        ReachCase c{"moving and thrown blocks", {}, {}, "Running"};
        for (float x = 40.0f; x < 280.0f; x += 25.0f) c.beats.push_back({"Block", x, 0.0f});
        c.rests = false;  // blocks fly in
        c.script.steps = 1500;
        c.script.held = {{0, 0}, {100, kInputBlock}};
        cases.push_back(c);
    }
    {
        // Past a checkpoint and far on to the wall: the bonk carries the
        // runner back over the beats it passed, which come back behind it.
        ReachCase c{"carried back to a checkpoint", {{"CheckPoint", 15.0f, 0.0f}}, {}, "BonkPause"};
        for (float x = 30.0f; x < 290.0f; x += 20.0f) {
            c.beats.push_back({"Obstacle", x, 3.0f});
            c.beats.push_back({"Bounce", x + 10.0f, -0.95f});
        }
        c.beats.push_back({"Block", 200.0f, 0.0f});
        c.script.steps = 2600;
        cases.push_back(c);
    }

    {
        // Off the edge into a pit: the falling camera's ground probe follows
        // the fall far ahead and down to a trampoline above the floor.
        ReachCase c{"a fall into a pit", {{"Bounce", 108.5f, -28.0f}}, {}, "Running"};
        for (float x = 130.0f; x < 390.0f; x += 9.0f) c.beats.push_back({"Bounce", x, -30.95f});
        c.script.steps = 1500;
        c.pit = true;
        cases.push_back(c);
    }

    for (const ReachCase& c : cases) {
        SCOPED_TRACE(c.what);
        ReplayLevel level = c.pit ? PitLevel() : LongLevel();
        level.beats = c.beats;
        m_everyBodyOn = true;
        const ReplayRun all = Run(level, c.script);
        m_everyBodyOn = false;
        const ReplayRun reached = Run(level, c.script);
        EXPECT_EQ(FirstDifference(reached.trace, all.trace), "");
        EXPECT_EQ(reached.summary, all.summary);
        EXPECT_GT(reached.CountState(c.state), 0) << reached.StateNames();
        EXPECT_GT(m_offLive, 0) << "every live beat always had its body on";
        EXPECT_GT(m_cameBack, 0) << "no beat came into reach";
        if (c.rests) {
            EXPECT_GT(m_restingMost, 0) << "no beat rested";
            EXPECT_GT(m_woken, 0) << "no resting beat came back";
        }
    }
}
