// The camera states: the shared transition rules, the state names, the
// presets they load, the camera update's order and the running states that
// carry a level start.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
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
#include "game/zavuzi/FallingCameraStates.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RigCameraView.h"
#include "game/zavuzi/RunInCameraState.h"
#include "game/zavuzi/RunningCameraStates.h"
#include "tests/game/tuning/TuningSnapshot.h"
#include "tests/game/zavuzi/CameraPresetKit.h"

namespace {

// One update at 60 a second. Timings in the tests come from counting these steps, so Steps(30) is
// half a second.
constexpr float kStep = 1.0f / 60.0f;
// Feeds the rules a velocity that compares false with every number, so a test such as "below -1"
// does not pass for it.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// ---- The shared rules ----

struct Landing {
    // The answer the probe gives back, set per case before the rules run.
    bool found = false;
    // Counts the calls, so a case can prove that the ground was not searched when an earlier rule
    // had already decided.
    int asked = 0;
};

// Stands in for the search for ground below the runner. The rules hand the context pointer back
// untyped, so it has to point to a Landing: the cast checks nothing.
bool ScriptedLanding(void* context) {
    Landing* landing = static_cast<Landing*>(context);
    ++landing->asked;
    return landing->found;
}

// A runner running on the flat with nothing pending.
CameraRuleFacts Plain() {
    // The values are positional and must follow the field order of CameraRuleFacts. The runner is
    // at x = 10, which the checkpoint cases are measured against: 10.5 is ahead, 10 is level.
    return CameraRuleFacts{false, -1, 2, kCameraStateRun, 0.0f, false, false, false, 0.0f, 10.0f};
}

// Drives the rule chooser directly, without a camera or a physics world. Each row checks two
// things: the state chosen, and how often the landing probe ran. The second shows how far down the
// rules the choice got, since two rows can give the same state for different reasons.
TEST(CameraRulesTest, TheFirstRuleThatAppliesWins) {
    struct Case {
        const char* what;
        CameraRuleFacts facts;
        bool landingFound;
        int want;
        int probes;  // times the landing probe was asked
    };
    // Builds a row's facts from a fresh Plain(), so a row differs from ordinary running just in
    // the fields its lambda sets and no change carries over to the next row.
    auto with = [](auto change) {
        CameraRuleFacts f = Plain();
        change(f);
        return f;
    };
    const Case cases[] = {
        {"nothing", Plain(), false, kCameraStateNone, 0},
        {"run over", with([](CameraRuleFacts& f) {
             // Both facts would select a camera on their own. End winning over the bonk of move
             // state 22 fixes the order of those two rules.
             f.runOver = true;
             f.moveState = 22;
         }),
         false, kCameraStateEnd, 0},
        {"run over inside the cannon", with([](CameraRuleFacts& f) {
             // A cannon stage of 2 instead of Plain's -1 holds back the End camera. Nothing else
             // is pending, so the answer is no change at all.
             f.runOver = true;
             f.cannonStage = 2;
         }),
         false, kCameraStateNone, 0},
        {"bonk while falling", with([](CameraRuleFacts& f) {
             // A camera that is already handling a fall gives way to the bonk; the next row shows
             // the same for the fan.
             f.moveState = 22;
             f.stateId = kCameraStateFalling;
         }),
         false, kCameraStateBonkPause, 0},
        {"bonk in a fan", with([](CameraRuleFacts& f) {
             f.moveState = 22;
             f.stateId = kCameraStateFan;
         }),
         false, kCameraStateBonkPause, 0},
        {"bonk again goes on to the checkpoint, never to a fall", with([](CameraRuleFacts& f) {
             // With the bonk camera already current its rule does not fire again. The velocity of
             // -5 is past the fall limit, yet the probe count of 0 shows the fall rule is skipped.
             // The checkpoint at 12 lies ahead of the runner at 10, so it is taken.
             f.moveState = 22;
             f.stateId = kCameraStateBonkPause;
             f.velocityY = -5.0f;
             f.hasCheckpoint = true;
             f.checkpointX = 12.0f;
         }),
         false, kCameraStateCheckpoint, 0},
        {"transport whatever the id", with([](CameraRuleFacts& f) {
             // Transport is answered even when it is the current state. The cannon, fan and rail
             // rules differ: they answer None once their own camera is running, so that camera is
             // not started again.
             f.moveState = 3;
             f.stateId = kCameraStateTransport;
         }),
         false, kCameraStateTransport, 0},
        {"into the cannon", with([](CameraRuleFacts& f) { f.moveState = 25; }), false, kCameraStateCannonAim, 0},
        {"already aiming", with([](CameraRuleFacts& f) {
             f.moveState = 25;
             f.stateId = kCameraStateCannonAim;
         }),
         false, kCameraStateNone, 0},
        {"fan lift", with([](CameraRuleFacts& f) { f.moveState = 19; }), false, kCameraStateFan, 0},
        {"falling out of a fan", with([](CameraRuleFacts& f) {
             // While move state 19 lasts, a downward speed of -5 neither changes the camera nor
             // asks the probe, so dropping inside a fan does not count as a fall.
             f.moveState = 19;
             f.stateId = kCameraStateFan;
             f.velocityY = -5.0f;
         }),
         false, kCameraStateNone, 0},
        {"rail run", with([](CameraRuleFacts& f) { f.moveState = 8; }), false, kCameraStateRailRun, 0},
        {"rail hang", with([](CameraRuleFacts& f) { f.moveState = 9; }), false, kCameraStateRailRun, 0},
        {"already on the rail", with([](CameraRuleFacts& f) {
             // Move states 8 and 9 share one camera, so going from running on the rail to hanging
             // from it must not restart that camera.
             f.moveState = 9;
             f.stateId = kCameraStateRailRun;
         }),
         false, kCameraStateNone, 0},
        {"a fall with nothing below", with([](CameraRuleFacts& f) { f.velocityY = -1.5f; }), false, kCameraStateFalling,
         1},
        {"a fall towards ground goes on to the checkpoint", with([](CameraRuleFacts& f) {
             // -1.5 is below the limit of -1, so the probe is asked once. It finds ground, which
             // rules out the falling camera but does not end the search: the checkpoint rule still
             // gets its turn. At exactly -1 the probe is not asked, as the row after this one
             // shows.
             f.velocityY = -1.5f;
             f.hasCheckpoint = true;
             f.checkpointX = 12.0f;
         }),
         true, kCameraStateCheckpoint, 1},
        {"falling at exactly -1", with([](CameraRuleFacts& f) { f.velocityY = -1.0f; }), false, kCameraStateNone, 0},
        {"a NaN velocity", with([](CameraRuleFacts& f) { f.velocityY = kNaN; }), false, kCameraStateNone, 0},
        {"a hit runner falls without it", with([](CameraRuleFacts& f) {
             // The hit flag is looked at before the probe: even at -9 the count stays 0.
             f.velocityY = -9.0f;
             f.hit = true;
         }),
         false, kCameraStateNone, 0},
        {"already falling", with([](CameraRuleFacts& f) {
             f.velocityY = -9.0f;
             f.stateId = kCameraStateFalling;
         }),
         false, kCameraStateNone, 0},
        {"a checkpoint ahead", with([](CameraRuleFacts& f) {
             f.hasCheckpoint = true;
             f.checkpointX = 10.5f;
         }),
         false, kCameraStateCheckpoint, 0},
        {"a checkpoint level with the runner", with([](CameraRuleFacts& f) {
             f.hasCheckpoint = true;
             f.checkpointX = 10.0f;
         }),
         false, kCameraStateNone, 0},
        {"a checkpoint on a boss level", with([](CameraRuleFacts& f) {
             // A checkpoint at 20 is well ahead of the runner at 10, so the boss flag alone is
             // what turns it down.
             f.hasCheckpoint = true;
             f.checkpointX = 20.0f;
             f.bossLevel = true;
         }),
         false, kCameraStateNone, 0},
    };
    for (const Case& c : cases) {
        // A new Landing for each row starts the count at 0, so the probes of one row cannot hide
        // in the next.
        Landing landing;
        landing.found = c.landingFound;
        EXPECT_EQ(ChooseCameraRule(c.facts, ScriptedLanding, &landing), c.want) << c.what;
        EXPECT_EQ(landing.asked, c.probes) << c.what;
    }
}

// Ids on both sides of the named range, 0 and 18 as well as -1 and 1000, must give an empty string
// and not a null pointer, since EXPECT_STREQ tells the two apart.
TEST(CameraRulesTest, EveryIdHasANameForTheOverlay) {
    const std::pair<int, const char*> cases[] = {{0, ""},       {1, "Start"}, {2, "Run In"}, {14, "Checkpoint"},
                                                 {17, "Debug"}, {18, ""},     {-1, ""},      {1000, ""}};
    for (const auto& c : cases) EXPECT_STREQ(GetCameraStateName(c.first), c.second) << "id " << c.first;
}

// ---- Fixture: the cameras, a runner and the built-in tuning ----

class CameraStatesTest : public PhysicsTest {
protected:
    // The base fixture goes first because the runner and the cameras are used on top of it. The
    // camera pointer can be fetched only once CreateCameras has run.
    void SetUp() override {
        PhysicsTest::SetUp();
        RunStats::Init();
        RunStats::Reset();
        Hud::ClearShown();
        CreateCameras();
        // At 120 beats a minute a beat lasts half a second, so a preset of 2 beats takes 60 * 2 /
        // 120 = 1 second. The expected times below rest on this.
        Tuning::TimingLevelBpm = 120.0f;
        m_runner.SetPosition(0.0f, 1.0f, 0.0f);
        m_runner.SetMoveState(0);
        m_camera = GetPlayerCamera(0);
    }
    // Undoes the setup in reverse, with the cameras destroyed first and the base fixture last. The
    // debug plot is dropped here too, because one made by a test would otherwise still be found by
    // the next.
    void TearDown() override {
        DestroyCameras();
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
    // Gives the lens spring of one axis: 0 for x, 1 for y, 2 for z. The cast is unchecked and
    // relies on the player camera's lens being a RigCameraView. In the tests, target is where the
    // lens is heading and position is where it is now.
    const FollowSpring& Spring(int axis) const {
        return static_cast<const RigCameraView*>(m_camera->GetLens())->GetSpring(axis);
    }

    // Built before SetUp changes the tempo and destroyed after TearDown, so its lifetime spans the
    // tuning changes a test makes.
    TuningSnapshot m_tuning;
    Player m_runner{0};
    // Borrowed from the player cameras: valid from SetUp until DestroyCameras, and not deleted by
    // the tests.
    GameCamera* m_camera = nullptr;
};

// Follows one checkpoint from the runner to the camera state and checks who holds a reference at
// each stage. The count starts at 0 and must rise by exactly one when the camera takes it over.
TEST_F(CameraStatesTest, ACheckpointAheadIsTakenOverWithOneMoreReference) {
    BeatSet beats;
    BeatInstance* checkpoint = beats.AddWithoutBody(21, 5.0f, 0.0f);
    m_runner.SetMoveState(2);
    m_runner.SetVelocity(8.0f, 0.0f);
    m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));

    // The checkpoint is at x = 5, and so is the runner. Being level is not being ahead, so three
    // updates must leave both the pending pointer and the count alone.
    m_runner.SetPosition(5.0f, 1.0f, 0.0f);
    m_runner.pendingCheckpoint = checkpoint;
    Steps(3);
    EXPECT_EQ(Id(), kCameraStateRun) << "level with the runner it is not taken";
    EXPECT_EQ(m_runner.pendingCheckpoint, checkpoint);
    EXPECT_EQ(checkpoint->GetReferenceCount(), 0);

    // Now 5 > 4. Two updates are needed, because a chosen state becomes current one update after
    // it was chosen. Taking it over also clears the runner's pending pointer, so the same
    // checkpoint is not taken twice.
    m_runner.SetPosition(4.0f, 1.0f, 0.0f);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateCheckpoint);
    EXPECT_EQ(m_runner.pendingCheckpoint, nullptr);
    EXPECT_EQ(checkpoint->GetReferenceCount(), 1);
    EXPECT_EQ(static_cast<CheckpointCameraState*>(m_camera->GetStates().GetCurrent())->GetCheckpoint(), checkpoint);

    // Its beats run out and Run takes over; the reference goes back with its Exit.
    Tuning::ZCameraCheckPt.duration = 0.0f;
    // A state built by hand does not add its own reference, so the next line adds the one that its
    // Exit will give back. The count goes 1, then 2, then 1 again: what remains belongs to the
    // first checkpoint state, which this Start replaced without an Exit.
    m_camera->GetStates().Start(new CheckpointCameraState(m_camera, &m_runner, checkpoint));
    checkpoint->AddReference();
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateRun);
    EXPECT_EQ(checkpoint->GetReferenceCount(), 1) << "the first state was dropped unexited, as a restart does";
}

TEST_F(CameraStatesTest, AFallWithNothingBelowGetsTheFallingCamera) {
    m_runner.SetMoveState(2);
    m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
    // -4 is past the fall limit of -1 and no ground has been put below the runner, so the hit flag
    // is the one thing that keeps Run in place for the first two updates.
    m_runner.SetVelocity(8.0f, -4.0f);
    m_runner.SetHit(true);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateRun) << "a hit runner";
    m_runner.SetHit(false);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateFalling);
    // Landing is enough to leave the falling camera; the downward velocity set above is still
    // there.
    m_runner.SetGrounded(true);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateRun);
}

// ---- Presets ----

TEST_F(CameraStatesTest, TheRunningStatesLoadTheirPresetsByTheKeyPattern) {
    struct Case {
        const char* prefix;
        int id;
        bool fixedZeroTime;    // Run In lands at once
        bool clearsOverrides;  // Run In
    };
    const Case cases[] = {
        {"zCamera - Run-In", kCameraStateRunIn, true, true},
        {"zCamera - Start", kCameraStateStart, false, false},
        {"zCamera - Run", kCameraStateRun, false, false},
        {"zCamera - Jump", kCameraStateJump, false, false},
    };
    for (const Case& c : cases) {
        // The keys have to be set before the state is started, since starting it is what loads the
        // preset and sends it to the lens.
        SetPresetKeys(c.prefix, kWords);
        // The pointer is kept so the recorded calls can be read after the camera has been given
        // the lens. The test does not delete it.
        RecordingRig* lens = new RecordingRig();
        GameCamera camera(lens);
        // A level's dolly override: it keeps the lens unless the state clears it.
        ClearCameraOverrides();
        // Differs from the preset's dolly of -12, so it is plain which of the two reached the
        // lens.
        CameraOverrides.dolly = 30.0f;
        CameraState* state = nullptr;
        switch (c.id) {
            case kCameraStateRunIn:
                state = new RunInCameraState(&camera, &m_runner);
                break;
            case kCameraStateStart:
                state = new StartCameraState(&camera, &m_runner);
                break;
            case kCameraStateRun:
                state = new RunCameraState(&camera, &m_runner);
                break;
            default:
                state = new JumpCameraState(&camera, &m_runner);
                break;
        }
        camera.GetStates().Start(state);
        EXPECT_EQ(camera.GetStateId(), c.id) << c.prefix;
        // 2 beats at 120 beats a minute.
        const float seconds = c.fixedZeroTime ? 0.0f : 1.0f;
        // Exact comparison is fine here: 60 * 2 / 120 has no rounding. Run In gets 0 although its
        // preset also names 2 beats, so its lens jumps into place.
        EXPECT_EQ(CurrentCameraSettings.interpTime, seconds) << c.prefix;
        struct Field {
            const char* what;
            float want;
        };
        // Angles are set in degrees and must arrive in radians, while the truck distances pass
        // through unchanged.
        const Field fields[] = {{"truck x", 1.5f},         {"truck y", -0.5f},      {"phi", Radians(10.0f)},
                                {"theta", Radians(20.0f)}, {"pan", Radians(3.0f)},  {"tilt", Radians(4.0f)},
                                {"roll", Radians(5.0f)},   {"zoom", Radians(40.0f)}};
        for (const Field& f : fields) {
            const RecordingRig::Call* call = lens->Find(f.what);
            ASSERT_NE(call, nullptr) << c.prefix << ": " << f.what;
            EXPECT_EQ(call->value, f.want) << c.prefix << ": " << f.what;
            EXPECT_EQ(call->seconds, seconds) << c.prefix << ": " << f.what;
        }
        const RecordingRig::Call* mass = lens->Find("spring mass");
        ASSERT_NE(mass, nullptr) << c.prefix;
        EXPECT_EQ(mass->value, 1.25f) << c.prefix;
        EXPECT_EQ(lens->Find("spring damp")->value, 7.0f) << c.prefix;
        const RecordingRig::Call* dolly = lens->Find("dolly");
        // Run In wipes the override, so the preset's -12 goes to the lens. The other three leave
        // it set, and then the state must send no dolly at all, not even the override's value.
        EXPECT_EQ(IsCameraSettingSet(CameraOverrides.dolly), !c.clearsOverrides) << c.prefix;
        if (c.clearsOverrides) {
            ASSERT_NE(dolly, nullptr) << c.prefix;
            EXPECT_EQ(dolly->value, -12.0f) << c.prefix;
        } else {
            EXPECT_EQ(dolly, nullptr) << c.prefix << ": the override holds the dolly";
        }
        // Ends the state while the camera, lens and runner it works with still exist.
        camera.GetStates().Stop();
    }
    ClearCameraOverrides();
}

TEST_F(CameraStatesTest, ThreePresetsNameSomeFieldsTheirOwnWay) {
    const char* const checkpointWords[12] = {"Interp", "Truck X", "Truck Y", "Dolly", "Phi",      "Theta",
                                             "Pan",    "Tilt",    "Roll",    "Zoom",  "Spr Mass", "Spr Damp"};
    const char* const cannonWords[12] = {"Interp", "Truck X", "Truck Y", "Dolly", "Orb Phi", "Orb Theta",
                                         "Pan",    "Tilt",    "Roll",    "Zoom",  "Mass",    "Damp"};
    struct Case {
        const char* prefix;
        const char* const* words;
        // A reference, not a copy: the table is built before SetPresetKeys runs, and a copy would
        // keep the values from before it.
        const CameraPresetTuning& preset;
    };
    const Case cases[] = {
        {"zCamera - CheckPt", checkpointWords, Tuning::ZCameraCheckPt.preset},
        {"zCamera - CannonAim", cannonWords, Tuning::ZCameraCannonAim},
        {"zCamera - CannonShot", cannonWords, Tuning::ZCameraCannonShot},
        {"zCamera - Transport", kWords, Tuning::ZCameraTransport},
        {"zCamera - Bonk", kWords, Tuning::ZCameraBonk},
        {"zCamera - End", kWords, Tuning::ZCameraEnd},
        {"zCamera - RailRun", kWords, Tuning::ZCameraRailRun},
        {"zCamera - Fan", kWords, Tuning::ZCameraFan},
    };
    for (const Case& c : cases) {
        SetPresetKeys(c.prefix, c.words);
        CameraSettings s;
        // The caller turns beats into seconds and passes them in, so the loader itself needs no
        // tempo: 60 * 2 / 120 gives the 1.0 expected first.
        LoadCameraPreset(s, c.preset, 60.0f * c.preset.interpTime / Tuning::TimingLevelBpm);
        // The order here, in the expected values and in the word lists must stay the same, as one
        // index runs through all three.
        const float got[12] = {s.interpTime, s.truckX, s.truckY, s.dolly, s.orbitPhi,   s.orbitTheta,
                               s.pan,        s.tilt,   s.roll,   s.zoom,  s.springMass, s.springDamp};
        const float want[12] = {1.0f,           1.5f,           -0.5f,         -12.0f,
                                Radians(10.0f), Radians(20.0f), Radians(3.0f), Radians(4.0f),
                                Radians(5.0f),  Radians(40.0f), 1.25f,         7.0f};
        for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], want[i]) << c.prefix << " " << c.words[i];
    }
}

// ---- The camera update ----

// A rig that notes its update and each view computed.
class NotingRig : public RigCameraView {
public:
    // Keeps a reference to the test's log, so the log must outlive the rig.
    explicit NotingRig(std::vector<std::string>& log) : m_log(log) {}
    void Update(float dt) override {
        // Noted before the real work, so the log shows the order in which the steps begin. The
        // base call is still needed: the test checks that the lens really moves.
        m_log.push_back("lens");
        RigCameraView::Update(dt);
    }
    void ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) override {
        m_log.push_back("view");
        RigCameraView::ComputeView(out, offset, extraRotation);
    }

private:
    std::vector<std::string>& m_log;
};

class NotingCameraState : public CameraState {
public:
    NotingCameraState(GameCamera* camera, Player* player, std::vector<std::string>& log)
        : CameraState(camera, player), m_log(log) {}
    void Update(float) override { m_log.push_back("state"); }
    // Null means stay, so this state remains current for the whole test.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return nullptr; }

private:
    std::vector<std::string>& m_log;
};

TEST_F(CameraStatesTest, TheUpdateStepsStatesLensPlotShakeAndView) {
    // Declared before the camera so that it is destroyed after it; the rig and the state both
    // write to it by reference.
    std::vector<std::string> log;
    GameCamera camera(new NotingRig(log));
    camera.GetStates().Start(new NotingCameraState(&camera, &m_runner, log));
    // Places the lens at x = 1 with its target at x = 5, so that one update moves it. Without that
    // movement the plotted point would look the same whether it was taken before or after the lens
    // step.
    camera.GetLens()->Snap(Vector4(1.0f, 2.0f, 0.0f, 0.0f), 0.0f);
    camera.GetLens()->SetTarget(Vector4(5.0f, 2.0f, 0.0f, 0.0f), 0.0f);

    Tuning::DebugEnable = true;
    camera.Update(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"state", "lens", "view"}));
    DebugPlot* plot = GetDebugPlot();
    ASSERT_NE(plot, nullptr) << "made by the update while the flag is set";
    ASSERT_EQ(plot->cameraPath.count, 1);
    const Vector4 moved = camera.GetLens()->GetPosition();
    EXPECT_GT(moved.x, 1.0f);
    EXPECT_EQ(plot->cameraPath.points[plot->cameraPath.head].x, moved.x) << "the point is taken after the lens moved";

    // The plot keeps recording once made, whatever the flag.
    Tuning::DebugEnable = false;
    camera.Update(kStep);
    EXPECT_EQ(plot->cameraPath.count, 2);

    // A shake that runs out recomputes the view once more in the same update.
    log.clear();
    // The shake lasts exactly one step, so the next update finishes it. The second "view" in the
    // log is the recomputation, and both duration and strength must then read 0.
    camera.Shake(1.0f, kStep);
    camera.Update(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"state", "lens", "view", "view"}));
    EXPECT_EQ(camera.GetShakeTimer().GetDuration(), 0.0f);
    EXPECT_EQ(camera.GetShakeStrength(), 0.0f);

    // The plot pointer from above is dead after this, which is why the check asks GetDebugPlot
    // again.
    DestroyDebugPlot();
    camera.Update(kStep);
    EXPECT_EQ(GetDebugPlot(), nullptr) << "none is made while the flag is off";
    camera.GetStates().Stop();
}

// ---- Running states ----

TEST_F(CameraStatesTest, RunInHandsOverOnlyForARunnerToTheRightTurnedIntoView) {
    m_camera->StartRunIn(&m_runner);
    m_camera->Update(kStep);
    // Run In parks the camera at x = 8, z = 0. The cases place the runner relative to this point,
    // so the test stops here if it is anywhere else.
    const Vector4 c = m_camera->GetLens()->GetPosition();
    ASSERT_EQ(c.x, 8.0f);
    ASSERT_EQ(c.z, 0.0f);
    const CameraViewState& view = m_camera->GetView();
    // Half the horizontal view angle, worked out from the vertical one. The tangent is taken of
    // fov itself, so fov is already a half angle.
    const float half = std::atan(std::tan(view.fov) * view.aspect);
    struct Case {
        const char* what;
        float dx;
        float dz;
        bool handsOver;
    };
    const Case cases[] = {
        {"at the camera", 0.0f, 0.0f, false},
        {"just right of it at its depth", 0.01f, 0.0f, true},
        {"left of it at its depth", -0.01f, 0.0f, false},
        {"far left and turned far", -20.0f, -30.0f, false},
        {"right but nearly along the depth axis", 1.0f, 10.0f, false},
        {"right and turned enough", 5.0f, 10.0f, true},
    };
    for (const Case& cs : cases) {
        // The expectations hold for the game's lens: a wide view with clear margins.
        const float d = std::sqrt(cs.dx * cs.dx + cs.dz * cs.dz);
        if (d > 0.0f && cs.dx > 0.0f) {
            // Confirms the table against the actual lens: a handover needs an angle from the depth
            // axis of at least 0.33 of the half view. An offset of (1, 10) is about 0.10 radians
            // and falls short; (5, 10) is about 0.46 and passes. Runners at or left of the camera
            // are skipped, since the side alone rejects them.
            EXPECT_NE(std::acos(cs.dz / d) / half >= 0.33f, !cs.handsOver) << cs.what;
        }
        m_runner.SetPosition(c.x + cs.dx, 1.0f, c.z + cs.dz);
        // Next is called directly instead of through Update, so the machine does not switch and
        // the same Run In state answers each case. The state it returns belongs to the caller,
        // hence the delete.
        StateMachineState* next = m_camera->GetStates().GetCurrent()->Next();
        EXPECT_EQ(next != nullptr, cs.handsOver) << cs.what;
        delete next;
    }
}

TEST_F(CameraStatesTest, ALevelStartGoesRunInStartRun) {
    m_camera->StartRunIn(&m_runner);
    EXPECT_EQ(Id(), kCameraStateRunIn);
    // The runner stands still: the camera waits.
    Steps(30);
    EXPECT_EQ(Id(), kCameraStateRunIn);
    m_runner.SetMoveState(1);
    int stepsToStart = 0;
    // The runner covers 0.2 a step and needs a little over 40 steps to pass x = 8. The limit of
    // 200 makes a camera that never hands over fail the test instead of hanging it.
    while (Id() == kCameraStateRunIn && stepsToStart < 200) {
        b2Vec2 p = m_runner.GetPosition2D();
        m_runner.SetPosition(p.x + 0.2f, p.y, 0.0f);
        m_camera->Update(kStep);
        ++stepsToStart;
    }
    EXPECT_EQ(Id(), kCameraStateStart);
    EXPECT_GT(m_runner.GetPosition2D().x, 8.0f) << "past the parked camera";
    // Three different values, so a state that mixed up its axes would be noticed.
    m_runner.SetPosition(9.0f, 1.5f, -0.5f);
    Steps(5);
    EXPECT_EQ(Id(), kCameraStateStart) << "until the runner runs";
    EXPECT_EQ(Spring(0).target, 9.0f) << "Start follows the runner";
    EXPECT_EQ(Spring(1).target, 1.5f);
    EXPECT_EQ(Spring(2).target, -0.5f);
    m_runner.SetMoveState(2);
    Steps(1);
    EXPECT_EQ(Id(), kCameraStateStart) << "the switch is one update later";
    Steps(1);
    EXPECT_EQ(Id(), kCameraStateRun);
}

TEST_F(CameraStatesTest, RunCatchesUpFromItsLeadOverThreeEighthsOfASecond) {
    m_runner.SetMoveState(2);
    m_runner.SetPosition(10.0f, 1.0f, 0.0f);
    // Puts the lens 2 units ahead of the runner at x = 10. Run takes that lead as its catch-up
    // offset when it starts, so the camera does not jump back at the switch.
    m_camera->GetLens()->Snap(Vector4(12.0f, 1.0f, 0.0f, 0.0f), 0.0f);
    m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
    const RunCameraState* run = static_cast<const RunCameraState*>(m_camera->GetStates().GetCurrent());
    EXPECT_EQ(run->GetCatchUpOffset(), 2.0f);
    m_camera->Update(kStep);
    EXPECT_EQ(Spring(0).position, 12.0f) << "the whole lead at the first step";
    float previous = 12.0f;
    // These updates bring the total to 11, about 0.18 seconds and still inside the catch-up: the
    // lead must shrink at each one without being used up.
    for (int i = 0; i < 10; ++i) {
        m_camera->Update(kStep);
        EXPECT_LT(Spring(0).position, previous);
        EXPECT_GT(Spring(0).position, 10.0f);
        previous = Spring(0).position;
    }
    // Now 31 updates, about 0.52 seconds. The catch-up ended after 0.375, or 22.5 steps, so the
    // camera must be exactly on the runner.
    Steps(20);
    EXPECT_EQ(run->GetCatchUpTimer().GetRemaining(), 0.0f);
    EXPECT_EQ(Spring(0).position, 10.0f);

    // Inside the cannon x is only a target.
    m_runner.SetMoveState(25);
    m_runner.SetPosition(11.0f, 1.0f, 0.0f);
    m_camera->Update(kStep);
    EXPECT_EQ(Spring(0).target, 11.0f);
}

TEST_F(CameraStatesTest, RunHoldsTheHeightWhileAnOrdinaryJumpRises) {
    struct Case {
        int moveState;
        bool holds;
    };
    // Move states 4, 15 and 21 keep the height the runner had when Run started, 1, while he is at
    // 3. State 2 is ordinary running and 5 is the spring jump, and both follow him up.
    const Case cases[] = {{4, true}, {15, true}, {21, true}, {2, false}, {5, false}};
    for (const Case& c : cases) {
        m_runner.SetMoveState(2);
        m_runner.SetPosition(0.0f, 1.0f, 0.0f);
        m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
        m_runner.SetMoveState(c.moveState);
        m_runner.SetPosition(0.1f, 3.0f, -2.0f);
        m_camera->Update(kStep);
        EXPECT_EQ(Spring(1).target, c.holds ? 1.0f : 3.0f) << "move state " << c.moveState;
        // The hold is for height alone; depth is followed in each of the move states.
        EXPECT_EQ(Spring(2).target, -2.0f) << "move state " << c.moveState;
        // Coming down below the take-off height is followed at once.
        m_runner.SetPosition(0.2f, 0.5f, -2.0f);
        // Without a fresh Run state, move state 5 would reach the Jump camera on this second
        // update, as the spring jump test shows.
        m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
        m_camera->Update(kStep);
        EXPECT_EQ(Spring(1).target, 0.5f) << "move state " << c.moveState;
    }
}

TEST_F(CameraStatesTest, ASpringJumpTakesTheJumpCameraThatLooksAhead) {
    m_runner.SetMoveState(2);
    m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
    m_camera->Update(kStep);
    m_runner.SetMoveState(5);
    m_camera->Update(kStep);
    EXPECT_EQ(Id(), kCameraStateRun);
    m_camera->Update(kStep);
    EXPECT_EQ(Id(), kCameraStateJump);

    m_runner.SetPosition(3.0f, 2.0f, 0.0f);
    m_runner.SetVelocity(8.0f, 12.0f);
    m_camera->Update(kStep);
    EXPECT_EQ(Spring(0).position, 3.0f);
    // Looks three steps ahead along the vertical speed: 2 + 3 * 12 / 60 = 2.6. The x position,
    // checked above, is put straight on the runner instead.
    EXPECT_EQ(Spring(1).target, 2.0f + 3.0f * 12.0f * kStep);

    m_runner.SetMoveState(16);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateJump) << "a spring jump too";
    m_runner.SetMoveState(2);
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateRun);
}

}  // namespace

namespace {

// Counts allocation calls around the updates, so a state, lens or rule that starts allocating on
// each step is caught here.
TEST_F(CameraStatesTest, StepsAllocateNothingAndASwitchOnlyItsNewState) {
    m_runner.SetMoveState(2);
    m_camera->GetStates().Start(new RunCameraState(m_camera, &m_runner));
    // The catch-up takes 22.5 steps, so 30 leave just the steady following to be measured.
    Steps(30);  // past the catch-up
    uint64_t before = GetAllocationCallCount();
    for (int i = 0; i < 60; ++i) {
        b2Vec2 p = m_runner.GetPosition2D();
        m_runner.SetPosition(p.x + 0.2f, p.y, 0.0f);
        m_camera->Update(kStep);
    }
    EXPECT_EQ(GetAllocationCallCount(), before) << "steady running";

    m_runner.SetMoveState(5);
    // Read again so the count covers the switch alone. Two updates are needed for it, one to
    // choose Jump and one to make it current, and together they may add a single allocation.
    before = GetAllocationCallCount();
    Steps(2);
    EXPECT_EQ(Id(), kCameraStateJump);
    EXPECT_EQ(GetAllocationCallCount(), before + 1) << "the Jump state only";
}

}  // namespace
