// A scripted run with two falls, traced with the camera: a spring pad's jump,
// whose light gravity makes the way down a long fall, and a run off a ledge
// into a pit, a short one. The camera must go through the Falling state for
// each and through the phases of its plan, not only give the same trace.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/FallingCameraStates.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "tests/game/levels/play/ReplayKit.h"

namespace {

// A fall as the camera planned it, with the phases it went through.
struct ObservedFall {
    int step = 0;  // the first step of the Falling camera
    bool shortFall = false;
    bool everNoGround = false;
    float landing = 0.0f;  // the last plan's
    std::string phases;    // "1>2>3": the phase timers that ran, in order
};

// The phase a Falling camera stands in after its update: 1 to 3 while that
// timer runs, 0 once all have run out.
int FallPhase(const FallingCameraState& falling) {
    for (int phase = 1; phase <= 3; ++phase)
        if (falling.GetPhaseTimer(phase).GetRemaining() > 0.0f) return phase;
    return 0;
}

class FallReplay : public ReplayTest {
protected:
    std::string TraceColumns(int, Player& player) override {
        const GameCamera* camera = player.GetCamera();
        std::string columns = std::string(" camstate ") + GetCameraStateName(camera->GetStateId());
        if (const FallingCameraState* falling = Falling(player)) {
            char text[96];
            std::snprintf(text, sizeof(text), " fall %s%s phase %d land %.4f",
                          falling->IsShortFall() ? "short" : "long", falling->IsNoGround() ? " noground" : "",
                          FallPhase(*falling), falling->GetLandingHeight());
            columns += text;
        }
        return columns;
    }
    void OnStep(int step, Player& player) override {
        const int id = player.GetCamera()->GetStateId();
        if (id == kCameraStateFalling && id != m_lastId) m_falls.push_back(ObservedFall{step, false, false, 0.0f, ""});
        m_lastId = id;
        const FallingCameraState* falling = Falling(player);
        if (falling == nullptr || m_falls.empty()) return;
        ObservedFall& fall = m_falls.back();
        fall.shortFall = falling->IsShortFall();
        fall.everNoGround = fall.everNoGround || falling->IsNoGround();
        fall.landing = falling->GetLandingHeight();
        const int phase = FallPhase(*falling);
        if (falling->IsNoGround() || phase == 0) return;
        const std::string name = std::to_string(phase);
        if (fall.phases.empty() || fall.phases.substr(fall.phases.size() - 1) != name) {
            fall.phases += (fall.phases.empty() ? "" : ">") + name;
        }
    }
    void StartRun(Player&) override {
        m_lastId = -1;
        m_falls.clear();
    }
    std::string SummaryLines(Player&) override {
        std::string lines;
        for (const ObservedFall& fall : m_falls) {
            lines += "fall @" + std::to_string(fall.step) + (fall.shortFall ? " short" : " long") +
                     (fall.everNoGround ? " noground" : "") + " phases " + fall.phases + "\n";
        }
        return lines;
    }

    static const FallingCameraState* Falling(Player& player) {
        return dynamic_cast<const FallingCameraState*>(player.GetCamera()->GetStates().GetCurrent());
    }

    int m_lastId = -1;
    std::vector<ObservedFall> m_falls;
};

// Floor at 0 to x 96, a pit down to -12 beyond; the spring pad at 20.
ReplayLevel FallLevel() {
    ReplayLevel level;
    level.library.tiles = {BoxTile(0.0f, -1.0f, 8.0f, 0.0f)};
    for (float x = -32.0f; x < 96.0f; x += 8.0f) level.tiles.push_back(ReplayTile{0, x, 0.0f});
    for (float x = 96.0f; x < 200.0f; x += 8.0f) level.tiles.push_back(ReplayTile{0, x, -12.0f});
    level.beats = {ReplayBeat{"SpringPad", 20.0f, 0.0f}};
    level.end = b2Vec2(180.0f, -12.0f);
    return level;
}

TEST_F(FallReplay, ASpringJumpFallsLongAndALedgeShort) {
    ReplayScript script;
    script.steps = 900;
    script.held = {{0, 0}, {360, kInputUp}, {400, 0}};  // up while running over the pad
    const ReplayRun run = PlayReplay("fall_run", FallLevel(), script);

    EXPECT_EQ(run.StateNames(), "RunningIn>Starting>Running>SuperJumping>Running");
    EXPECT_EQ(run.CameraNames(), "Run In>Start>Run>Jump>Falling>Run>Falling>Run");
    ASSERT_EQ(m_falls.size(), 2u);
    ASSERT_EQ(run.cameras.size(), 8u);

    // The pad's jump: Falling takes over from Jump on the way down and plans
    // one long fall to the floor, blended in, followed and blended out; Run
    // follows on the step the runner lands.
    const ObservedFall& spring = m_falls[0];
    EXPECT_GT(spring.step, run.StepOfState("SuperJumping"));
    EXPECT_FALSE(spring.shortFall);
    EXPECT_FALSE(spring.everNoGround);
    EXPECT_EQ(spring.phases, "1>2>3");
    EXPECT_NEAR(spring.landing, 1.0f, 1e-4f) << "the floor plus one";
    EXPECT_EQ(run.cameras[5].step, run.StepOfState("Running", 1));

    // Off the ledge: a short fall to the pit's floor, one curve.
    const ObservedFall& ledge = m_falls[1];
    EXPECT_GT(ledge.step, run.StepOfState("Running", 1));
    EXPECT_TRUE(ledge.shortFall);
    EXPECT_EQ(ledge.phases, "1");
    EXPECT_NEAR(ledge.landing, -11.0f, 1e-4f) << "the pit's floor plus one";
    EXPECT_GT(run.cameras[7].step, ledge.step);
}

}  // namespace
