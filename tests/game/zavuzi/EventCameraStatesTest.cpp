// The event camera states: the presets they load or only write, the bonk's
// frozen picture, the checkpoint's beats and reference, the end's coast to
// rest and the cannon's aim and shot.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "engine/platform/os/Memory.h"
#include "game/beats/BeatInstance.h"
#include "game/levels/DebugPlot.h"
#include "game/save/RunStats.h"
#include "game/tuning/TuningTable.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/EventCameraStates.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RigCameraView.h"
#include "game/zavuzi/RunningCameraStates.h"
#include "tests/game/tuning/TuningSnapshot.h"
#include "tests/game/zavuzi/CameraPresetKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The key words differ from one preset to another, but the order is the same for all: it matches
// the settings gathered into got below. An entry moved here would put a value into the wrong
// setting.
const char* const kCheckpointWords[12] = {"Interp", "Truck X", "Truck Y", "Dolly", "Phi",      "Theta",
                                          "Pan",    "Tilt",    "Roll",    "Zoom",  "Spr Mass", "Spr Damp"};
// The same twelve settings under the cannon presets' own words, such as "Orb Phi" for "Phi" and
// "Mass" for "Spr Mass".
const char* const kCannonWords[12] = {"Interp", "Truck X", "Truck Y", "Dolly", "Orb Phi", "Orb Theta",
                                      "Pan",    "Tilt",    "Roll",    "Zoom",  "Mass",    "Damp"};

// Most tests drive the camera of player 0 together with one runner that they place by hand. The
// run statistics, the HUD, the camera overrides, the tuning values and the cameras are global, so
// they are put into a known state around each test.
class EventCameraStatesTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RunStats::Init();
        RunStats::Reset();
        Hud::ClearShown();
        CreateCameras();
        ClearCameraOverrides();
        // At 120 beats a minute a beat lasts half a second, which the durations given in beats
        // build on.
        Tuning::TimingLevelBpm = 120.0f;
        m_runner.SetPosition(0.0f, 1.0f, 0.0f);
        m_runner.SetMoveState(0);
        // Borrowed from the set that CreateCameras made, so it can be fetched only after that call
        // and is gone after DestroyCameras.
        m_camera = GetPlayerCamera(0);
    }
    void TearDown() override {
        // The cameras go first, while the physics world of the base class still stands; the base
        // class is torn down last.
        DestroyCameras();
        ClearCameraOverrides();
        DestroyDebugPlot();
        RunStats::Reset();
        RunStats::FlushLevel();
        Hud::ClearShown();
        PhysicsTest::TearDown();
    }
    int Id() const { return m_camera->GetStateId(); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) m_camera->Update(kStep);
    }
    // The runner runs on by dx a step.
    void RunSteps(int n, float dx) {
        for (int i = 0; i < n; ++i) {
            const Vector4 p = m_runner.GetPosition();
            // The runner moves before the camera updates, so each update sees the new place.
            m_runner.SetPosition(p.x + dx, p.y, p.z);
            m_camera->Update(kStep);
        }
    }
    const FollowSpring& Spring(int axis) const {
        // The cast is not checked. It holds for the player's camera, whose lens is a
        // RigCameraView, and not for a camera built on a RecordingRig. Axis 0 is x, 1 is y and 2
        // is depth.
        return static_cast<const RigCameraView*>(m_camera->GetLens())->GetSpring(axis);
    }
    // The runner running under a settled Run camera at x.
    void RunningAt(float x) {
        m_runner.SetMoveState(2);
        m_runner.SetPosition(x, 1.0f, 0.0f);
        // The lens starts on the runner, so the springs have no distance to make up. The 30
        // updates that follow are half a second in the Run state.
        m_camera->GetLens()->Snap(m_runner.GetPosition(), 0.0f);
        m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
        Steps(30);
    }

    TuningSnapshot m_tuning;
    Player m_runner{0};
    GameCamera* m_camera = nullptr;
};

TEST_F(EventCameraStatesTest, EachLoadsItsPresetAndOnlyTheBonkLeavesItUnapplied) {
    BeatSet beats;
    BeatInstance* checkpoint = beats.AddWithoutBody(21, 5.0f, 0.0f);
    struct Case {
        const char* prefix;
        const char* const* words;
        int id;
        // False for the bonk, which writes the preset into CurrentCameraSettings but makes no call
        // on the lens.
        bool applied;
        // Whether entering the state drops the level's overrides. A remaining override keeps the
        // preset's value for that setting from reaching the lens.
        bool clearsOverrides;
    };
    const Case cases[] = {
        {"zCamera - Bonk", kWords, kCameraStateBonkPause, false, false},
        {"zCamera - CheckPt", kCheckpointWords, kCameraStateCheckpoint, true, false},
        {"zCamera - End", kWords, kCameraStateEnd, true, true},
        {"zCamera - CannonAim", kCannonWords, kCameraStateCannonAim, true, true},
        {"zCamera - CannonShot", kCannonWords, kCameraStateCannonShot, true, true},
    };
    for (const Case& c : cases) {
        SetPresetKeys(c.prefix, c.words);
        RecordingRig* lens = new RecordingRig();
        GameCamera camera(lens);
        // Drops the calls made while the camera was built, so what is found later comes from the
        // state.
        lens->calls.clear();
        // Reset for each case, so settings left by the previous preset cannot pass as this one's.
        CurrentCameraSettings = CameraSettings{};
        // A level's dolly override: it keeps the lens unless the state clears it.
        ClearCameraOverrides();
        CameraOverrides.dolly = 30.0f;
        CameraState* state = nullptr;
        switch (c.id) {
            case kCameraStateBonkPause:
                state = new BonkPauseCameraState(&camera, &m_runner);
                break;
            case kCameraStateCheckpoint:
                // The state takes over one reference and gives it back when it ends, so one is
                // added before it is handed in.
                checkpoint->AddReference();
                state = new CheckpointCameraState(&camera, &m_runner, checkpoint);
                break;
            case kCameraStateEnd:
                state = new EndCameraState(&camera, &m_runner);
                break;
            case kCameraStateCannonAim:
                state = new CannonAimCameraState(&camera, &m_runner);
                break;
            default:
                state = new CannonShotCameraState(&camera, &m_runner);
                break;
        }
        camera.GetStates().Start(state);
        EXPECT_EQ(camera.GetStateId(), c.id) << c.prefix;

        const CameraSettings& s = CurrentCameraSettings;
        const float got[12] = {s.interpTime, s.truckX, s.truckY, s.dolly, s.orbitPhi,   s.orbitTheta,
                               s.pan,        s.tilt,   s.roll,   s.zoom,  s.springMass, s.springDamp};
        // In the order of got. The angles, zoom among them, are held in radians.
        const float want[12] = {1.0f,           1.5f,           -0.5f,         -12.0f,
                                Radians(10.0f), Radians(20.0f), Radians(3.0f), Radians(4.0f),
                                Radians(5.0f),  Radians(40.0f), 1.25f,         7.0f};
        for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << c.prefix << " " << c.words[i];
        // Checked apart from the lens calls, since the bonk leaves the override in place and makes
        // no calls at all.
        EXPECT_EQ(IsCameraSettingSet(CameraOverrides.dolly), !c.clearsOverrides) << c.prefix;

        if (!c.applied) {
            EXPECT_TRUE(lens->calls.empty()) << c.prefix << ": the lens keeps its settings";
        } else {
            const RecordingRig::Call* zoom = lens->Find("zoom");
            ASSERT_NE(zoom, nullptr) << c.prefix;
            EXPECT_EQ(zoom->value, Radians(40.0f)) << c.prefix;
            // The preset's interpolation time is the duration given with the lens call.
            EXPECT_EQ(zoom->seconds, 1.0f) << c.prefix;
            const RecordingRig::Call* truck = lens->Find("truck x");
            ASSERT_NE(truck, nullptr) << c.prefix;
            EXPECT_EQ(truck->value, 1.5f) << c.prefix;
            EXPECT_EQ(lens->Find("spring mass")->value, 1.25f) << c.prefix;
            const RecordingRig::Call* dolly = lens->Find("dolly");
            if (c.clearsOverrides) {
                ASSERT_NE(dolly, nullptr) << c.prefix;
                EXPECT_EQ(dolly->value, -12.0f) << c.prefix;
            } else {
                // CurrentCameraSettings holds the preset's -12, but with the override of 30 in
                // place no dolly call reaches the lens.
                EXPECT_EQ(dolly, nullptr) << c.prefix << ": the override holds the dolly";
            }
        }
        // Ends the state while the camera and its lens still exist. For the checkpoint this is
        // also what returns the reference.
        camera.GetStates().Stop();
    }
    EXPECT_EQ(checkpoint->GetReferenceCount(), 0) << "every reference handed in came back";
}

TEST_F(EventCameraStatesTest, ABonkFreezesXAndYAndLeavesDepthToTheLens) {
    RunningAt(10.0f);
    // The runner steps towards the viewer as it bonks: the depth spring is under way.
    m_runner.SetMoveState(22);
    // Only the depth has a distance to cover. The Run state puts x straight onto the runner, so
    // the lens is at 10.2 after this update while z is still on its way to -2.
    m_runner.SetPosition(10.2f, 1.0f, -2.0f);
    m_camera->Update(kStep);
    ASSERT_EQ(Id(), kCameraStateRun) << "the switch is one update later";
    const Vector4 atBonk = m_camera->GetLens()->GetPosition();
    EXPECT_EQ(atBonk.x, 10.2f);

    // The runner moves again before the switch. The picture must freeze where the lens stood, at
    // 10.2, and not at this new place.
    m_runner.SetPosition(10.4f, 1.5f, -2.0f);
    m_camera->Update(kStep);
    ASSERT_EQ(Id(), kCameraStateBonkPause);
    const StateMachineState* bonk = m_camera->GetStates().GetCurrent();
    // Where the depth spring stood when the bonk began, to measure its progress against.
    const float z = Spring(2).position;
    for (int i = 0; i < 20; ++i) {
        // The runner goes on to x = 12.3 by the last step, so a state that still followed x or y
        // would be noticed.
        m_runner.SetPosition(10.4f + 0.1f * i, 1.5f + 0.2f * i, -2.0f);
        m_camera->Update(kStep);
        EXPECT_EQ(Spring(0).position, atBonk.x) << "step " << i;
        EXPECT_EQ(Spring(1).position, atBonk.y) << "step " << i;
        // A spring held in place but still carrying a speed would drift off as soon as it was let
        // go.
        EXPECT_EQ(Spring(0).velocity, 0.0f) << "step " << i;
    }
    // The runner stands at -2, so adding 2 gives the distance that is left.
    EXPECT_LT(std::fabs(Spring(2).position + 2.0f), std::fabs(z + 2.0f)) << "depth keeps easing to the runner";
    // The state object is compared and not its id, since entering the bonk anew would give the
    // same id. The runner is still in move state 22, the one that asked for the bonk.
    EXPECT_EQ(m_camera->GetStates().GetCurrent(), bonk) << "not taken again while the bonk lasts";

    // The runner is carried back: the shared rules hand over.
    m_runner.SetMoveState(3);
    // One update to decide and one to switch.
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateTransport);
}

TEST_F(EventCameraStatesTest, ACheckpointLastsItsBeatsAndGivesItsReferenceBack) {
    struct Case {
        float beats;
        float bpm;
        int updates;  // in the Checkpoint state, one more for a rounding of the timer
    };
    // Beats * 60 / bpm seconds at 60 updates a second: 3 beats at 120 are 1.5 s or 90 updates, and
    // 2 beats at 160 are 0.75 s or 45. With 0 beats the state is still seen for one update.
    const Case cases[] = {{3.0f, 120.0f, 90}, {2.0f, 160.0f, 45}, {0.0f, 120.0f, 1}};
    for (const Case& c : cases) {
        BeatSet beats;
        BeatInstance* checkpoint = beats.AddWithoutBody(21, 20.0f, 0.0f);
        // Set before the checkpoint is taken, as the state's length comes from these two values.
        Tuning::ZCameraCheckPt.duration = c.beats;
        Tuning::TimingLevelBpm = c.bpm;
        RunningAt(5.0f);
        // The Run state picks this up on its next update: the runner's pointer is cleared and one
        // reference is held for the state to come, although the switch itself follows an update
        // later.
        m_runner.pendingCheckpoint = checkpoint;
        m_camera->Update(kStep);
        ASSERT_EQ(m_runner.pendingCheckpoint, nullptr) << c.beats;
        ASSERT_EQ(checkpoint->GetReferenceCount(), 1) << c.beats;
        int shown = 0;
        for (;;) {
            m_camera->Update(kStep);
            // The update that leaves the state is not counted.
            if (Id() != kCameraStateCheckpoint) break;
            ++shown;
            EXPECT_EQ(checkpoint->GetReferenceCount(), 1) << c.beats << " beats, update " << shown;
            // Ends the loop if the state never gives way.
            ASSERT_LT(shown, 1000) << c.beats;
        }
        EXPECT_EQ(Id(), kCameraStateRun) << c.beats;
        EXPECT_GE(shown, c.updates) << c.beats;
        EXPECT_LE(shown, c.updates + 1) << c.beats;
        EXPECT_EQ(checkpoint->GetReferenceCount(), 0) << c.beats << ": released by its Exit";
        m_camera->GetStates().Stop();
    }
}

TEST_F(EventCameraStatesTest, ACheckpointHoldsTheHeightWhileTheRunnerJumpsUp) {
    BeatSet beats;
    BeatInstance* checkpoint = beats.AddWithoutBody(21, 20.0f, 0.0f);
    // Started by hand here, so the reference that the Run state would have taken is added first.
    checkpoint->AddReference();
    m_runner.SetMoveState(2);
    m_runner.SetPosition(5.0f, 1.0f, 0.0f);
    m_camera->GetStates().Start(new CheckpointCameraState(m_camera, &m_runner, checkpoint));
    struct Step {
        int moveState;
        float y;
        float target;
    };
    // The height held at the start is 1. In move state 4 the target can only fall: 3 leaves it at
    // 1, 0.5 lowers it to 0.5, and 0.8 does not raise it again. In the other two move states it
    // equals the runner's height.
    const Step steps[] = {
        {4, 3.0f, 1.0f},   // a jump up is not followed
        {4, 0.5f, 0.5f},   // coming down below it is, at once
        {4, 0.8f, 0.5f},   // and the lower height is held from there
        {2, 0.8f, 0.8f},   // running again
        {15, 2.0f, 2.0f},  // only the ordinary jump holds
    };
    float x = 5.0f;
    for (const Step& s : steps) {
        x += 0.1f;
        m_runner.SetMoveState(s.moveState);
        m_runner.SetPosition(x, s.y, -1.5f);
        m_camera->Update(kStep);
        // The height is compared by the spring's target, since its position only eases towards it.
        // For x the position itself is compared, because x is placed on the runner at once.
        EXPECT_EQ(Spring(1).target, s.target) << "move " << s.moveState << " at " << s.y;
        EXPECT_EQ(Spring(0).position, x) << "x snapped to the runner";
        EXPECT_EQ(Spring(2).target, -1.5f);
    }
    m_camera->GetStates().Stop();
    // Stopping the states gives the reference back too, not only a normal change to the next
    // state.
    EXPECT_EQ(checkpoint->GetReferenceCount(), 0);
}

TEST_F(EventCameraStatesTest, TheEndCoastsToAStopWhileTheRunnerRunsOn) {
    RunningAt(10.0f);
    m_runner.runOver = true;
    // The first update notices that the run is over and the second makes the switch.
    RunSteps(2, 0.2f);
    ASSERT_EQ(Id(), kCameraStateEnd);
    const EndCameraState* end = static_cast<const EndCameraState*>(m_camera->GetStates().GetCurrent());
    // 0.75 s are 45 updates. The 40 steps below stay inside that time, and the 10 after them go
    // past it.
    EXPECT_EQ(end->GetRestTimer().GetDuration(), 0.75f);

    // At first the target is nearly the runner; then it slides onto the lens.
    float gap = 0.0f;
    for (int i = 0; i < 40; ++i) {
        // Taken before the step, because the target is placed from where the lens stood at the
        // beginning of the update.
        const float lensX = m_camera->GetLens()->GetPosition().x;
        RunSteps(1, 0.2f);
        const float runnerX = m_runner.GetPosition2D().x;
        const float target = Spring(0).target;
        EXPECT_GT(target, lensX) << "step " << i;
        EXPECT_LE(target, runnerX) << "step " << i;
        // 0 means the target is on the runner and 1 that it is on the lens. With the lens at 18,
        // the runner at 20 and the target at 19.5 the share is 0.25.
        const float share = (runnerX - target) / (runnerX - lensX);
        if (i == 0) {
            EXPECT_LT(share, 0.1f) << "the runner's own place at first";
        }
        // The share has to grow on each step, which makes the camera slow down smoothly instead of
        // stopping at once.
        EXPECT_GT(share, gap) << "step " << i << ": the target leaves the runner";
        gap = share;
    }
    EXPECT_GT(gap, 0.8f);

    // Once the rest is over nothing is set any more: the springs settle and stay.
    RunSteps(10, 0.2f);
    ASSERT_EQ(end->GetRestTimer().GetRemaining(), 0.0f);
    const float lastTarget = Spring(0).target;
    const float lastTargetY = Spring(1).target;
    // Ten seconds with the runner moving on. The targets must stay exactly the same, while the
    // springs get the time to come to rest on them.
    RunSteps(600, 0.2f);
    EXPECT_EQ(Spring(0).target, lastTarget);
    EXPECT_EQ(Spring(1).target, lastTargetY);
    const float settled = Spring(0).position;
    EXPECT_NEAR(settled, lastTarget, 1e-3f);
    // Another second shows that the lens has really stopped. By now the runner has gone 132
    // further since the rest ended.
    RunSteps(60, 0.2f);
    EXPECT_NEAR(Spring(0).position, settled, 1e-4f) << "still while the runner is far ahead";
    EXPECT_GT(m_runner.GetPosition2D().x - settled, 50.0f);
    EXPECT_EQ(Id(), kCameraStateEnd) << "final";
}

TEST_F(EventCameraStatesTest, CannonAimCatchesUpAndHoldsOnceTheShotIsDecided) {
    m_runner.SetMoveState(25);
    m_runner.SetCannonStage(2);
    m_runner.SetPosition(10.0f, 1.0f, 0.0f);
    // The lens starts 2 ahead of the runner. The state takes this lead on entry and lets it shrink
    // to nothing over 0.375 s, so the picture does not jump.
    m_camera->GetLens()->Snap(Vector4(12.0f, 1.0f, 0.0f, 0.0f), 0.0f);
    m_camera->GetStates().Start(new CannonAimCameraState(m_camera, &m_runner));
    const CannonAimCameraState* aim = static_cast<const CannonAimCameraState*>(m_camera->GetStates().GetCurrent());
    EXPECT_EQ(aim->GetCatchUpOffset(), 2.0f);
    // After one update the lead is 2 * (0.375 - 1/60) / 0.375, about 1.91, so x is near 11.91.
    m_camera->Update(kStep);
    // The timer is advanced before x is placed: one step of the lead is gone at once.
    EXPECT_FLOAT_EQ(Spring(0).position, 10.0f + 2.0f * (0.375f - kStep) / 0.375f);
    float previous = Spring(0).position;
    // Eleven updates in all are less than the 22.5 that the catch-up lasts, so the lens must still
    // be ahead and closing in.
    for (int i = 0; i < 10; ++i) {
        m_camera->Update(kStep);
        EXPECT_LT(Spring(0).position, previous);
        EXPECT_GT(Spring(0).position, 10.0f);
        previous = Spring(0).position;
    }
    // Now 31 updates have passed, the lead is gone, and x sits exactly on the runner.
    Steps(20);
    EXPECT_EQ(aim->GetCatchUpTimer().GetRemaining(), 0.0f);
    EXPECT_EQ(Spring(0).position, 10.0f);

    struct Case {
        int stage;
        bool follows;
    };
    // Stages 5 and 6 hold the camera, 3 and 4 let it follow. Stage 4 comes last to show that
    // following begins again after a hold.
    const Case cases[] = {{3, true}, {5, false}, {6, false}, {4, true}};
    float x = 10.0f;
    for (const Case& c : cases) {
        // Taken before the runner moves, so a held camera can be compared with its own last
        // targets.
        const float before[3] = {Spring(0).target, Spring(1).target, Spring(2).target};
        // The runner moves in each case, the held ones included; otherwise holding and following
        // would look alike.
        x += 1.0f;
        m_runner.SetCannonStage(c.stage);
        m_runner.SetPosition(x, 3.0f + x, -1.0f);
        m_camera->Update(kStep);
        if (c.follows) {
            EXPECT_EQ(Spring(0).position, x) << "stage " << c.stage;
            EXPECT_EQ(Spring(1).target, 3.0f + x) << "stage " << c.stage;
            EXPECT_EQ(Spring(2).target, -1.0f) << "stage " << c.stage;
        } else {
            EXPECT_EQ(Spring(0).target, before[0]) << "stage " << c.stage;
            EXPECT_EQ(Spring(1).target, before[1]) << "stage " << c.stage;
            EXPECT_EQ(Spring(2).target, before[2]) << "stage " << c.stage;
            EXPECT_NE(Spring(0).position, x) << "stage " << c.stage;
        }
    }
    m_camera->GetStates().Stop();
}

TEST_F(EventCameraStatesTest, CannonAimLeadsOnlyToTheShotOfAShotThatHasNotMissed) {
    BeatSet beats;
    BeatInstance* checkpoint = beats.AddWithoutBody(21, 50.0f, 0.0f);
    struct Case {
        const char* what;
        int moveState;
        int stage;
        bool runOver;
        bool shot;
    };
    // Only move state 26 with a stage other than 6 leads on. The last three rows would each move
    // some other state along, a bonk or a finished run for instance, but the aim does not react to
    // them.
    const Case cases[] = {
        {"shot", 26, 3, false, true},
        {"shot and missed", 26, 6, false, false},
        {"still inside", 25, 3, false, false},
        {"a bonk: the shared rules are not asked", 22, 3, false, false},
        {"run over without a cannon", 2, -1, true, false},
    };
    for (const Case& c : cases) {
        m_runner.SetMoveState(25);
        m_runner.SetCannonStage(2);
        m_runner.runOver = false;
        m_runner.SetPosition(10.0f, 1.0f, 0.0f);
        m_runner.pendingCheckpoint = checkpoint;  // ahead, and never taken from here
        // Begins each case in the aim again, even when the one before ended in the shot.
        m_camera->GetStates().Start(new CannonAimCameraState(m_camera, &m_runner));
        m_runner.SetMoveState(c.moveState);
        m_runner.SetCannonStage(c.stage);
        m_runner.runOver = c.runOver;
        m_runner.SetVelocity(12.0f, -6.0f);
        // A full second, well past the catch-up time, so a switch that merely comes late would be
        // seen too.
        Steps(60);
        EXPECT_EQ(Id(), c.shot ? kCameraStateCannonShot : kCameraStateCannonAim) << c.what;
        EXPECT_EQ(m_runner.pendingCheckpoint, checkpoint) << c.what;
    }
    // The runner outlives the local beats, so it must not keep a pointer to one of them.
    m_runner.pendingCheckpoint = nullptr;
    m_runner.runOver = false;
    m_camera->GetStates().Stop();
}

TEST_F(EventCameraStatesTest, CannonShotSitsOnTheFlyingRunnerToTheEnd) {
    m_runner.SetMoveState(25);
    m_runner.SetCannonStage(3);
    m_runner.SetPosition(10.0f, 1.0f, 0.0f);
    m_camera->GetStates().Start(new CannonAimCameraState(m_camera, &m_runner));
    m_runner.SetMoveState(26);
    // The shot is reached through the aim, as in play: one update to decide and one to switch.
    Steps(2);
    ASSERT_EQ(Id(), kCameraStateCannonShot);
    for (int i = 0; i < 30; ++i) {
        const float f = static_cast<float>(i);
        // A curved flight that moves on all three axes. At step 10 the runner is at 13, 5 and -1.
        const float p[3] = {10.0f + 0.3f * f, 1.0f + 0.5f * f - 0.01f * f * f, -0.1f * f};
        m_runner.SetPosition(p[0], p[1], p[2]);
        m_camera->Update(kStep);
        for (int axis = 0; axis < 3; ++axis) {
            // The position is compared, not just the target: the lens sits on the runner with no
            // lag, and its springs carry no speed.
            EXPECT_EQ(Spring(axis).position, p[axis]) << "step " << i << " axis " << axis;
            EXPECT_EQ(Spring(axis).velocity, 0.0f) << "step " << i << " axis " << axis;
        }
    }
    // Landing on the target ends the run; the camera stays on the runner.
    m_runner.SetCannonStage(5);
    m_runner.runOver = true;
    m_runner.SetMoveState(2);
    Steps(10);
    EXPECT_EQ(Id(), kCameraStateCannonShot);
    m_runner.runOver = false;
    m_camera->GetStates().Stop();
}

TEST_F(EventCameraStatesTest, EventStatesAllocateNothingPerStep) {
    BeatSet beats;
    BeatInstance* checkpoint = beats.AddWithoutBody(21, 50.0f, 0.0f);
    // 100 beats at 120 are 50 seconds, far longer than the 65 updates made here, so the checkpoint
    // does not end during the count.
    Tuning::ZCameraCheckPt.duration = 100.0f;
    struct Case {
        const char* what;
        int moveState;
        int stage;
        bool runOver;
    };
    // Each row keeps the runner in the condition that belongs to its state, so no switch, which
    // creates a new state, falls into the counted steps.
    const Case cases[] = {
        {"BonkPause", 22, -1, false}, {"Checkpoint", 2, -1, false}, {"End", 2, -1, true},
        {"CannonAim", 25, 3, false},  {"CannonShot", 26, 3, false},
    };
    for (const Case& c : cases) {
        m_runner.SetMoveState(c.moveState);
        m_runner.SetCannonStage(c.stage);
        m_runner.runOver = c.runOver;
        m_runner.SetPosition(10.0f, 1.0f, 0.0f);
        CameraState* state = nullptr;
        const std::string what = c.what;
        if (what == "BonkPause") {
            state = new BonkPauseCameraState(m_camera, &m_runner);
        } else if (what == "Checkpoint") {
            checkpoint->AddReference();
            state = new CheckpointCameraState(m_camera, &m_runner, checkpoint);
        } else if (what == "End") {
            state = new EndCameraState(m_camera, &m_runner);
        } else if (what == "CannonAim") {
            state = new CannonAimCameraState(m_camera, &m_runner);
        } else {
            state = new CannonShotCameraState(m_camera, &m_runner);
        }
        m_camera->GetStates().Start(state);
        const int id = Id();
        // The first steps are left out of the count, so work done only once on entering does not
        // matter.
        RunSteps(5, 0.1f);
        const uint64_t before = GetAllocationCallCount();
        RunSteps(60, 0.1f);
        // The total number of allocation calls must not have moved at all over 60 updates.
        EXPECT_EQ(GetAllocationCallCount(), before) << c.what;
        // Shows that the steps counted were those of the state named in the row.
        EXPECT_EQ(Id(), id) << c.what;
        m_camera->GetStates().Stop();
    }
    m_runner.runOver = false;
    // The one reference handed to the checkpoint state came back when its case was stopped.
    EXPECT_EQ(checkpoint->GetReferenceCount(), 0);
}

}  // namespace
