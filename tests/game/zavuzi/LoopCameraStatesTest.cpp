// The set-piece camera states: the loop's phases and its locked framing,
// the fan's blend onto the runner, and the transport's truck timed to the
// bar the bonk's carry lands on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/platform/os/Memory.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/LoopCameraStates.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RigCameraView.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

// Steps of an eighth of a second keep the beat arithmetic exact: at 120
// beats a minute a beat is four of them and a bar sixteen.
constexpr float kEighth = 0.125f;
// A beat lasts 60 / 120 = 0.5 seconds, which is where the factor 0.5f in the expected times comes
// from.
constexpr float kBpm = 120.0f;

// A rig lens that notes the zoom and truck moves it is given.
class RecordingRig : public RigCameraView {
public:
    // One record serves both moves: a zoom stores its angle in x and leaves y at 0, while a truck
    // uses both.
    struct Call {
        std::string what;
        float x;
        float y;
        float seconds;
    };
    // Notes the call and then passes it on, so the lens still moves as it would without the
    // recording.
    void SetZoom(float v, float s) override {
        calls.push_back({"zoom", v, 0.0f, s});
        RigCameraView::SetZoom(v, s);
    }
    void SetTruck(float x, float y, float s) override {
        calls.push_back({"truck", x, y, s});
        RigCameraView::SetTruck(x, y, s);
    }
    // Returns copies in call order, so a later clear of the log leaves the result intact.
    std::vector<Call> Only(const std::string& what) const {
        std::vector<Call> out;
        for (const Call& call : calls)
            if (call.what == what) out.push_back(call);
        return out;
    }

    // Grows until a test clears it. Tests that count calls clear it once their own preparation is
    // done, or they would count that as well.
    std::vector<Call> calls;
};

// The zoom checks compare floats exactly, so this rounded pi and the order of the operations are
// part of the expectation. A more precise pi could change the last bits and fail them.
float Radians(float degrees) { return degrees * 3.14159f / 180.0f; }

// Gives each test a camera on a recording lens, a runner whose position and move state the test
// sets by hand, and a running clock at the test tempo. A test starts a state directly on the
// camera's state machine, moves the runner, and steps the camera to see what the state asks of the
// lens.
class LoopCameraStatesTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        Tuning::TimingLevelBpm = kBpm;
        CreateGameBeatClock();
        // Four beats to the bar, so a bar is 2 seconds. This must agree with the tuning value
        // above, because the tests count both beats and bars at one tempo.
        GetGameBeatClock()->SetTempo(kBpm, 4.0f);
        GetGameBeatClock()->Start();
        m_lens = new RecordingRig();
        // The camera takes the lens. m_lens is kept only for looking at it, so it must not be
        // deleted separately or used once the camera is gone.
        m_camera = new GameCamera(m_lens);
        m_runner.SetPosition(0.0f, 1.0f, 0.0f);
        // The overrides are global, so they are cleared both before and after each test to keep
        // one test's settings out of the next.
        ClearCameraOverrides();
    }
    void TearDown() override {
        delete m_camera;
        GetGameBeatClock()->Stop();
        ClearCameraOverrides();
        PhysicsTest::TearDown();
    }
    // Steps the camera alone. The beat clock stands still here, so a test that needs a place in
    // the bar advances the clock itself.
    void Steps(int n, float dt = kEighth) {
        for (int i = 0; i < n; ++i) m_camera->Update(dt);
    }
    // Axis 0 is x, 1 is y and 2 is z. The target is where the lens is asked to go, which can
    // differ from its present position.
    const FollowSpring& Spring(int axis) const { return m_lens->GetSpring(axis); }
    StateMachineState* Current() { return m_camera->GetStates().GetCurrent(); }

    TuningSnapshot m_tuning;
    Player m_runner{0};
    RecordingRig* m_lens = nullptr;
    GameCamera* m_camera = nullptr;
};

// ---- Loop ----

TEST_F(LoopCameraStatesTest, LoopRunsOnePhasePerStepAndLoadsLoopThenRunWithOrWithoutTheLock) {
    Tuning::ZCameraLoop.preset.zoom = 30.0f;
    Tuning::ZCameraRun.zoom = 50.0f;
    struct Case {
        const char* what;
        float beats[4];      // pre-interp, interp in, stall, interp out
        int phaseStarts[4];  // the step at whose end phases 1 to 4 begin
    };
    // Starts add up from the beats at four steps each. As tuned, 0.5 beats end at step 2, 1 more
    // at 6, 1.5 more at 12 and 1 more at 16. A phase of 0 beats still takes one step, so four of
    // them end at 1, 2, 3 and 4.
    const Case cases[] = {
        {"as tuned", {0.5f, 1.0f, 1.5f, 1.0f}, {2, 6, 12, 16}},
        {"every phase 0 beats", {0.0f, 0.0f, 0.0f, 0.0f}, {1, 2, 3, 4}},
        {"some phases 0 beats", {0.5f, 0.0f, 1.0f, 0.0f}, {2, 3, 7, 8}},
    };
    for (const bool lock : {true, false}) {
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + (lock ? ", locked" : ", unlocked");
            LoopCameraTuning& loop = Tuning::ZCameraLoop;
            loop.posLock = lock;
            loop.preInterp = c.beats[0];
            loop.interpIn = c.beats[1];
            loop.stall = c.beats[2];
            loop.interpOut = c.beats[3];
            // Set before the state starts, since the loop camera gives way to the run camera once
            // the runner is in another move state.
            m_runner.SetMoveState(17);
            m_camera->GetStates().Start(new LoopCameraState(m_camera, &m_runner));
            ASSERT_EQ(m_camera->GetStateId(), kCameraStateLoop) << what;
            const LoopCameraState* state = static_cast<const LoopCameraState*>(Current());
            // Drops whatever was recorded on entry and in earlier cases, so that the count below
            // covers only the phases.
            m_lens->calls.clear();
            std::vector<int> starts;
            // The longest case is done at step 16, so the remaining eight steps show that nothing
            // more happens after phase 4.
            for (int step = 1; step <= 24; ++step) {
                const int before = state->GetPhase();
                Steps(1);
                if (state->GetPhase() != before) {
                    // Even phases without length must be passed one at a time, because skipping
                    // one would also skip the preset it applies.
                    EXPECT_EQ(state->GetPhase(), before + 1) << what << ", step " << step;
                    starts.push_back(step);
                }
            }
            // Comparing whole vectors checks the number of changes as well as their steps.
            EXPECT_EQ(starts, std::vector<int>(c.phaseStarts, c.phaseStarts + 4)) << what;
            EXPECT_EQ(state->GetPhase(), 4) << what;
            // Two presets, the loop's over its interp-in beats and the run's over the interp-out
            // beats (half a second a beat), and none after the last phase.
            const std::vector<RecordingRig::Call> zooms = m_lens->Only("zoom");
            // An assert, because the lines below index both entries.
            ASSERT_EQ(zooms.size(), 2u) << what;
            EXPECT_EQ(zooms[0].x, Radians(30.0f)) << what;
            EXPECT_EQ(zooms[0].seconds, 0.5f * c.beats[1]) << what;
            EXPECT_EQ(zooms[1].x, Radians(50.0f)) << what;
            EXPECT_EQ(zooms[1].seconds, 0.5f * c.beats[3]) << what;
            EXPECT_EQ(m_camera->GetStateId(), kCameraStateLoop) << what << ": the runner is still looping";
        }
    }
}

TEST_F(LoopCameraStatesTest, TheLockedLoopEasesOverABeatToAFramingBehindTheRunnerAndHoldsIt) {
    // A square view with a 45 degree field and MG values of 1 and 2 make
    // both framing angles -45 degrees: each unit of depth between the
    // runner and the lens moves the lock one unit forward and one up.
    m_lens->SetAspect(1.0f);
    Tuning::CameraMgXTarget = 1.0f;
    Tuning::CameraMgYCenterRange = 2.0f;
    Tuning::ZCameraLoop.posLock = true;
    struct Case {
        const char* what;
        float runnerZ;
        float lockX;
        float lockY;
    };
    const Case cases[] = {
        {"runner at the lens's depth", 0.0f, 6.0f, 2.0f},
        {"two units of depth from the lens's follow point to the runner", 2.0f, 8.0f, 4.0f},
    };
    for (const Case& c : cases) {
        // The loop's presets zoom the lens; each case starts from the same view.
        m_lens->SetZoom(0.7853982f, 0.0f);
        // The lock is worked out on entry from the camera's view, so the view has to reflect the
        // zoom just set before the state starts.
        m_camera->RefreshView();
        // The ease begins here. In the first case the lock is (6, 2), so halfway is x (8 + 6) / 2
        // = 7 and y (5 + 2) / 2 = 3.5.
        m_lens->Snap(Vector4(8.0f, 5.0f, 0.0f, 0.0f), 0.0f);
        m_runner.SetPosition(10.0f, 2.0f, c.runnerZ);
        m_runner.SetMoveState(17);
        m_camera->GetStates().Start(new LoopCameraState(m_camera, &m_runner));
        // The runner carries on round the loop; the target does not follow it.
        m_runner.SetPosition(11.0f, 4.0f, -1.0f);
        // Two steps are a quarter of a second, half a beat at this tempo.
        Steps(2);
        const float tolerance = 1e-5f;
        EXPECT_NEAR(Spring(0).target, 0.5f * (8.0f + c.lockX), tolerance) << c.what << ": halfway at half a beat";
        EXPECT_NEAR(Spring(1).target, 0.5f * (5.0f + c.lockY), tolerance) << c.what;
        EXPECT_EQ(Spring(2).target, 0.0f) << c.what << ": the lens's depth at entry";
        Steps(2);
        EXPECT_NEAR(Spring(0).target, c.lockX, tolerance) << c.what << ": there after a beat";
        EXPECT_NEAR(Spring(1).target, c.lockY, tolerance) << c.what;
        // The ease is checked within a tolerance, but the hold exactly: once reached, the target
        // may not drift by even one bit.
        const float lockX = Spring(0).target;
        const float lockY = Spring(1).target;
        Steps(30);  // past the last phase
        EXPECT_EQ(Spring(0).target, lockX) << c.what;
        EXPECT_EQ(Spring(1).target, lockY) << c.what;
        EXPECT_EQ(Spring(2).target, 0.0f) << c.what;
        EXPECT_EQ(m_camera->GetStateId(), kCameraStateLoop) << c.what;
        m_runner.SetMoveState(2);
        Steps(2);
        EXPECT_EQ(m_camera->GetStateId(), kCameraStateRun) << c.what << ": running again";
    }
}

TEST_F(LoopCameraStatesTest, TheUnlockedLoopTargetsTheRunnerEveryStep) {
    Tuning::ZCameraLoop.posLock = false;
    m_lens->Snap(Vector4(8.0f, 5.0f, 0.0f, 0.0f), 0.0f);
    m_runner.SetPosition(10.0f, 2.0f, 0.0f);
    m_runner.SetMoveState(17);
    m_camera->GetStates().Start(new LoopCameraState(m_camera, &m_runner));
    EXPECT_EQ(Spring(0).target, 10.0f) << "from the entry on";
    for (int i = 1; i <= 20; ++i) {
        m_runner.SetPosition(10.0f + 0.1f * i, 2.0f + 0.2f * i, -0.05f * i);
        Steps(1);
        // Exact equality works because the expected value repeats the expression given to
        // SetPosition. It also means that no easing is applied, in whichever phase the loop is.
        ASSERT_EQ(Spring(0).target, 10.0f + 0.1f * i) << "step " << i;
        ASSERT_EQ(Spring(1).target, 2.0f + 0.2f * i) << "step " << i;
        ASSERT_EQ(Spring(2).target, -0.05f * i) << "step " << i;
    }
}

// ---- Fan ----

TEST_F(LoopCameraStatesTest, FanHoldsXOnTheRunnerAndBlendsHeightAndDepthOntoItIn22Steps) {
    Tuning::ZCameraFan.zoom = 35.0f;
    m_lens->Snap(Vector4(4.0f, 5.0f, 3.0f, 0.0f), 0.0f);
    m_runner.SetPosition(6.0f, 1.0f, 0.0f);
    m_runner.SetMoveState(19);
    m_camera->GetStates().Start(new FanCameraState(m_camera, &m_runner));
    EXPECT_EQ(m_camera->GetStateId(), kCameraStateFan);
    const std::vector<RecordingRig::Call> zooms = m_lens->Only("zoom");
    ASSERT_EQ(zooms.size(), 1u);
    EXPECT_EQ(zooms[0].x, Radians(35.0f)) << "the Fan preset";

    // Sixtieths and not eighths here, so the 22 steps of the blend take about 0.37 seconds.
    const float step = 1.0f / 60.0f;
    float previousY = 5.0f;
    for (int i = 1; i <= 24; ++i) {
        // The fan lifts the runner.
        m_runner.SetPosition(6.0f + 0.1f * i, 1.0f + 0.05f * i, 0.0f);
        Steps(1, step);
        const Vector4 p = m_runner.GetPosition();
        const Vector4 c = m_lens->GetPosition();
        ASSERT_EQ(c.x, p.x) << "step " << i;
        for (int axis = 0; axis < 3; ++axis) {
            // A placed axis has no spring motion left over, which would otherwise carry the lens
            // on past the runner.
            ASSERT_EQ(Spring(axis).velocity, 0.0f) << "step " << i << ": every axis placed, axis " << axis;
        }
        if (i == 11) {
            // The blend runs from the height at entry to the runner's present height. At step 11
            // the runner is at 1.55, so the lens is at (5 + 1.55) / 2 = 3.275.
            EXPECT_NEAR(c.y, 0.5f * (5.0f + p.y), 1e-4f) << "halfway";
            EXPECT_NEAR(c.z, 1.5f, 1e-4f) << "halfway";
        }
        if (i < 22) {
            // The lens falls at each step although the runner is rising towards it, and it stays
            // above the runner until the blend ends.
            EXPECT_LT(c.y, previousY) << "step " << i << ": coming down onto the runner";
            EXPECT_GT(c.y, p.y) << "step " << i;
        }
        previousY = c.y;
    }
    // Exact, two steps after the blend has ended: the lens now sits on the runner with no
    // remainder of its starting offset.
    EXPECT_EQ(m_lens->GetPosition().y, m_runner.GetPosition().y);
    EXPECT_EQ(m_lens->GetPosition().z, 0.0f);
    EXPECT_EQ(m_camera->GetStateId(), kCameraStateFan);
    m_runner.SetMoveState(4);
    Steps(2, step);
    EXPECT_EQ(m_camera->GetStateId(), kCameraStateRun) << "the lift is over";
}

// ---- Transport ----

class TransportCameraTest : public LoopCameraStatesTest {
protected:
    void SetUp() override {
        LoopCameraStatesTest::SetUp();
        // The transport state depends on the current world and its level, so the worlds must exist
        // before a test selects one.
        CreateWorlds();
    }
    void TearDown() override {
        DestroyWorlds();
        // The index is global and would otherwise still name a world that has just been destroyed.
        SetCurrentWorldIndex(-1);
        LoopCameraStatesTest::TearDown();
    }
};

TEST_F(TransportCameraTest, TheTruckIsBackAtTheRunFramingAQuarterBarBeforeTheCarrysBar) {
    Tuning::ZCameraRun.truckX = 6.0f;
    Tuning::ZCameraRun.truckY = 1.0f;
    // Differs from both the run's truck and the lens's, so if the transport preset's own truck
    // were ever applied, the 9s would show in the log.
    Tuning::ZCameraTransport.truckX = 9.0f;
    Tuning::ZCameraTransport.truckY = 9.0f;
    Tuning::ZCameraTransport.interpTime = 1.0f;  // half a second
    struct Case {
        const char* what;
        int eighths;  // clock time since its start; a bar is 2 s
        int world;
        int level;
        float truckSeconds;  // -1: the truck is left where it is
    };
    // The time is what remains of the bar less a quarter bar of 0.5 s. Two eighths in, 1.75 s
    // remain, giving 1.25. At 14 eighths only 0.25 s remain, too little for the quarter, so a
    // whole bar is used and gives 1.5. Only world 4 with level 19 leaves the truck alone; the two
    // cases before it each match just one of the pair.
    const Case cases[] = {
        {"a quarter beat into the bar", 2, 0, 3, 1.75f - 0.5f},
        {"on the third beat", 10, 0, 3, 0.75f - 0.5f},
        {"on the last beat: the whole next bar", 14, 0, 3, 2.0f - 0.5f},
        {"a quarter beat into the second bar", 18, 0, 3, 1.75f - 0.5f},
        {"level 19 of another world", 2, 2, 19, 1.25f},
        {"another level of world 4", 2, 4, 18, 1.25f},
        {"world 4's level 19", 2, 4, 19, -1.0f},
    };
    for (const Case& c : cases) {
        SetCurrentWorldIndex(c.world);
        // Acts on the world selected just above, so the two calls must keep this order.
        GetCurrentWorld()->SetLevelIndex(c.level);
        BeatClock* clock = GetGameBeatClock();
        // Stopping and starting puts the clock back to its beginning, so each case's eighths count
        // from zero.
        clock->Stop();
        clock->Start();
        for (int i = 0; i < c.eighths; ++i) clock->Update(kEighth);
        // Placed over 0 seconds and before the log is cleared, so the truck is already there on
        // entry and this call is not counted.
        m_lens->SetTruck(1.5f, 2.5f, 0.0f);
        m_lens->calls.clear();
        // Any set value will do; it is there so that its clearing on entry can be seen.
        CameraOverrides.dolly = 30.0f;

        m_runner.SetMoveState(3);
        m_camera->GetStates().Start(new TransportCameraState(m_camera, &m_runner));
        EXPECT_EQ(m_camera->GetStateId(), kCameraStateTransport) << c.what;
        EXPECT_FALSE(IsCameraSettingSet(CameraOverrides.dolly)) << c.what << ": the overrides are cleared";
        const std::vector<RecordingRig::Call> trucks = m_lens->Only("truck");
        const size_t want = c.truckSeconds < 0.0f ? 1u : 3u;
        ASSERT_EQ(trucks.size(), want) << c.what;
        // The preset keeps the truck the lens has.
        EXPECT_EQ(trucks[0].x, 1.5f) << c.what;
        EXPECT_EQ(trucks[0].y, 2.5f) << c.what;
        EXPECT_EQ(trucks[0].seconds, 0.5f) << c.what;
        if (want == 3) {
            EXPECT_EQ(trucks[1].x, 1.5f) << c.what;
            EXPECT_EQ(trucks[1].y, 2.5f) << c.what;
            // The second call puts the truck at the same spot over 0 seconds, replacing the
            // preset's half-second move, and the third then starts from there towards the run's
            // framing.
            EXPECT_EQ(trucks[1].seconds, 0.0f) << c.what;
            EXPECT_EQ(trucks[2].x, 6.0f) << c.what;
            EXPECT_EQ(trucks[2].y, 1.0f) << c.what;
            EXPECT_EQ(trucks[2].seconds, c.truckSeconds) << c.what;
        }
        // Ends the state before the next case changes the world, the clock and the lens.
        m_camera->GetStates().Stop();
    }
}

TEST_F(TransportCameraTest, TransportBringsTheHeightOntoTheCarryOverHalfABarAndLeavesOnlyWhenItEnds) {
    m_lens->Snap(Vector4(0.0f, 5.0f, 0.0f, 0.0f), 0.0f);
    // Different from the runner's depth of -4, so the check at the end can tell whose depth the
    // lens kept.
    m_lens->SetTargetZ(-2.0f);
    m_runner.SetPosition(20.0f, 1.0f, -4.0f);
    m_runner.SetMoveState(3);
    m_camera->GetStates().Start(new TransportCameraState(m_camera, &m_runner));
    // Only the address is compared, which tells the same state from a new one of the same kind.
    const StateMachineState* transport = Current();
    // A run that is over would give End to a state that asked the shared rules.
    m_runner.runOver = true;
    struct Expect {
        int step;
        float y;
    };
    // Half a bar is 1 second, or eight steps. The height goes from 5 to 1, so it is 3 at step 4,
    // arrives at step 8 and stays there at step 12.
    const Expect expects[] = {{4, 3.0f}, {8, 1.0f}, {12, 1.0f}};
    int step = 0;
    for (const Expect& e : expects) {
        while (step < e.step) {
            // The carry takes the runner backwards, one unit a step. The lens must follow in x at
            // once while its height is still easing.
            m_runner.SetPosition(20.0f - step, 1.0f, -4.0f);
            Steps(1);
            ++step;
            ASSERT_EQ(Current(), transport) << "step " << step << ": kept, not made again";
            ASSERT_EQ(m_lens->GetPosition().x, m_runner.GetPosition().x) << "step " << step;
        }
        EXPECT_EQ(m_lens->GetPosition().y, e.y) << "step " << e.step;
    }
    EXPECT_EQ(Spring(2).target, -2.0f) << "depth is the lens's own";
    // Cleared before the move state changes, so that leaving the transport leads to the run camera
    // and not to End.
    m_runner.runOver = false;
    m_runner.SetMoveState(1);
    Steps(2);
    EXPECT_EQ(m_camera->GetStateId(), kCameraStateRun);
}

TEST_F(LoopCameraStatesTest, TheSetPieceStatesAllocateNothingPerStep) {
    struct Case {
        int moveState;
        // A plain function pointer is enough, as the lambdas below capture nothing and so convert
        // to one.
        CameraState* (*make)(GameCamera*, Player*);
    };
    const Case cases[] = {
        {17, [](GameCamera* camera, Player* player) -> CameraState* { return new LoopCameraState(camera, player); }},
        {19, [](GameCamera* camera, Player* player) -> CameraState* { return new FanCameraState(camera, player); }},
        {3,
         [](GameCamera* camera, Player* player) -> CameraState* { return new TransportCameraState(camera, player); }},
    };
    // A lens that records nothing: the loop's phases apply presets on the way.
    GameCamera camera(new RigCameraView());
    for (const Case& c : cases) {
        m_runner.SetMoveState(c.moveState);
        camera.GetStates().Start(c.make(&camera, &m_runner));
        // Read after Start, so making the state is not counted, only the steps that follow.
        const uint64_t before = GetAllocationCallCount();
        // Forty steps are ten beats, or two and a half bars.
        for (int i = 0; i < 40; ++i) camera.Update(kEighth);
        EXPECT_EQ(GetAllocationCallCount(), before) << "move state " << c.moveState;
    }
    // Ends the last state while the camera it was given still exists.
    camera.GetStates().Stop();
}

}  // namespace
