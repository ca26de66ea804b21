// The camera states that plan ahead: the falling camera's plan and its
// phases over real ground, the rail camera's look-ahead, blends and truck
// compensation over real rails, and the three-axis spring they blend with.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <limits>

#include "PhysicsTestKit.h"
#include "engine/platform/os/Memory.h"
#include "game/levels/DebugPlot.h"
#include "game/save/RunStats.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/FallingCameraStates.h"
#include "game/zavuzi/FollowSpring3.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/GameCameras.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RigCameraView.h"
#include "tests/game/tuning/TuningSnapshot.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ---- The three-axis spring ----

TEST(FollowSpring3Test, RefusesTheParametersTheLensSpringsRefuse) {
    struct Case {
        const char* what;
        float mass;
        float coefficient;
        float wantMass;
        float wantCoefficient;
    };
    const Case cases[] = {
        {"both taken", 2.0f, 7.0f, 2.0f, 7.0f},
        {"a zero coefficient is no spring, not an error", 2.0f, 0.0f, 2.0f, 0.0f},
        {"zero mass", 0.0f, 7.0f, 1.0f, 7.0f},
        {"negative mass", -1.0f, 7.0f, 1.0f, 7.0f},
        {"negative coefficient", 2.0f, -3.0f, 2.0f, 5.0f},
        {"NaN", kNaN, kNaN, 1.0f, 5.0f},
        {"infinite", kInf, kInf, 1.0f, 5.0f},
    };
    for (const Case& c : cases) {
        FollowSpring3 spring(5.0f, 1.0f);
        spring.SetParameters(c.mass, c.coefficient);
        for (const FollowSpring& axis : spring.axes) {
            EXPECT_EQ(axis.mass, c.wantMass) << c.what;
            EXPECT_EQ(axis.coefficient, c.wantCoefficient) << c.what;
        }
        // Built with them: the defaults where refused.
        FollowSpring3 built(c.coefficient, c.mass);
        EXPECT_EQ(built.axes[2].mass, c.wantMass) << c.what;
        EXPECT_EQ(built.axes[2].coefficient, c.wantCoefficient) << c.what;
    }
}

TEST(FollowSpring3Test, StepsEachAxisInCappedSubsteps) {
    FollowSpring3 spring(5.0f, 1.0f);
    spring.Place(Vector4(1.0f, 2.0f, 3.0f, 0.0f));
    spring.SetTarget(Vector4(1.0f, 4.0f, 3.0f, 0.0f));
    spring.Update(kStep);
    const Vector4 moved = spring.GetPosition();
    EXPECT_EQ(moved.x, 1.0f) << "an axis at its target stays";
    EXPECT_GT(moved.y, 2.0f);
    EXPECT_LT(moved.y, 4.0f);
    EXPECT_EQ(moved.z, 3.0f);
    EXPECT_EQ(moved.w, 0.0f);

    // Placing moves targets and positions and keeps the motion.
    const float velocity = spring.axes[1].velocity;
    ASSERT_GT(velocity, 0.0f);
    spring.Place(Vector4(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(spring.axes[1].velocity, velocity);
    EXPECT_EQ(spring.axes[1].target, 0.0f);

    // No time, or time that is not a number, moves nothing.
    spring.Update(0.0f);
    spring.Update(-1.0f);
    spring.Update(kNaN);
    EXPECT_EQ(spring.GetPosition().y, 0.0f);

    // A spring stiff enough to need tens of thousands of substeps a frame
    // still ends the frame.
    FollowSpring3 stiff(1e12f, 1.0f);
    stiff.SetTarget(Vector4(5.0f, 5.0f, 5.0f, 0.0f));
    stiff.Update(kStep);
    EXPECT_TRUE(std::isfinite(stiff.axes[0].position));
    EXPECT_GT(stiff.axes[0].position, 0.0f);
}

// ---- Fixture: the cameras, a runner, the built-in tuning, ground and rails ----

class FallingCameraStatesTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        RunStats::Init();
        RunStats::Reset();
        Hud::ClearShown();
        CreateCameras();
        ClearCameraOverrides();
        m_camera = GetPlayerCamera(0);
        m_runner.SetMoveState(0);
        m_runner.SetGrounded(false);
        m_runner.ClearRailContact();
    }
    void TearDown() override {
        DestroyCameras();
        DestroyDebugPlot();
        RunStats::Reset();
        RunStats::FlushLevel();
        Hud::ClearShown();
        ClearCameraOverrides();
        PhysicsTest::TearDown();
        m_data.clear();
        m_paths.clear();
    }
    // A fresh world, cameras and runner for the next case of a table.
    void NextCase() {
        TearDown();
        SetUp();
    }

    // A wide flat tile whose top is at y.
    void AddFloor(float top) {
        m_data.push_back(PhysicsUserData{kPhysicsLevelTile, nullptr});
        const PhysicsBox box{0.0f, top - 0.5f, 1000.0f, 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &m_data.back());
    }
    // A straight rail at height y from x0 to x1.
    void AddRail(float x0, float x1, float y) {
        m_paths.push_back(MakeSpline({b2Vec2(x0, y), b2Vec2(x1, y)}));
        m_data.push_back(PhysicsUserData{kPhysicsRail, &m_paths.back()});
        ASSERT_NE(m_physics->CreateSplineChain(&m_paths.back(), &m_data.back()), nullptr);
    }
    // The runner at (x, y) falling at vy with no acceleration, so that the
    // fall takes a known count of steps of vy / 60.
    void Glide(float x, float y, float vy) {
        m_runner.SetPosition(x, y, 0.0f);
        m_runner.SetVelocity(8.0f, vy);
        m_runner.SetAcceleration(0.0f, 0.0f);
    }
    // The runner moved on by its velocity for one step, then the camera.
    void StepGlide() {
        const b2Vec2 p = m_runner.GetPosition2D();
        const b2Vec2 v = m_runner.GetVelocity();
        m_runner.SetPosition2D(p.x + v.x * kStep, p.y + v.y * kStep);
        m_camera->Update(kStep);
    }
    FallingCameraState* StartFalling() {
        FallingCameraState* state = new FallingCameraState(m_camera, &m_runner);
        m_camera->GetStates().Start(state);
        return state;
    }
    RailRunCameraState* StartRailRun() {
        RailRunCameraState* state = new RailRunCameraState(m_camera, &m_runner);
        m_camera->GetStates().Start(state);
        return state;
    }
    void PlaceLens(float x, float y) { m_camera->GetLens()->Snap(Vector4(x, y, 0.0f, 0.0f), 0.0f); }
    float LensY() const { return m_camera->GetLens()->GetPosition().y; }
    float Ahead() const { return m_runner.GetPosition().y + 3.0f * m_runner.GetVelocity().y * kStep; }
    int Id() const { return m_camera->GetStateId(); }

    TuningSnapshot m_tuning;
    Player m_runner{0};
    GameCamera* m_camera = nullptr;
    std::deque<PhysicsUserData> m_data;
    std::deque<PathSpline> m_paths;
};

// ---- Falling ----

// The fall's time is summed in single precision, 1/60 s a step: 90 steps
// come to 1.4999993, a short fall whose one curve lasts a step longer; 91
// come to 1.5166659, a long fall of three phases.
TEST_F(FallingCameraStatesTest, TheFloatSumOfTheStepsSplitsShortAndLongFalls) {
    struct Case {
        const char* what;
        float floorTop;  // below a runner at 10 falling 0.1 a step
        bool shortFall;
        float phases[3];
    };
    const Case cases[] = {
        {"90 steps", 1.05f, true, {1.4999993f + kStep, 0.0f, 0.0f}},
        {"91 steps", 0.95f, false, {0.375f, 1.5166659f - 0.75f, 0.375f}},
    };
    for (const Case& c : cases) {
        NextCase();
        AddFloor(c.floorTop);
        Glide(0.0f, 10.0f, -6.0f);
        PlaceLens(0.0f, 11.0f);
        const FallingCameraState* falling = StartFalling();
        EXPECT_EQ(Id(), kCameraStateFalling) << c.what;
        EXPECT_FALSE(falling->IsNoGround()) << c.what;
        EXPECT_EQ(falling->IsShortFall(), c.shortFall) << c.what;
        EXPECT_EQ(falling->GetStartHeight(), 11.0f) << c.what;
        EXPECT_NEAR(falling->GetLandingHeight(), c.floorTop + 1.0f, 1e-5f) << c.what;
        for (int phase = 1; phase <= 3; ++phase) {
            EXPECT_FLOAT_EQ(falling->GetPhaseTimer(phase).GetDuration(), c.phases[phase - 1])
                << c.what << ": phase " << phase;
            EXPECT_EQ(falling->GetPhaseTimer(phase).GetRemaining(), falling->GetPhaseTimer(phase).GetDuration())
                << c.what << ": phase " << phase;
        }
    }
}

TEST_F(FallingCameraStatesTest, AShortFallIsOneCurveFromTheStartToTheLanding) {
    AddFloor(1.05f);
    Glide(0.0f, 10.0f, -6.0f);
    PlaceLens(0.0f, 11.0f);
    const FallingCameraState* falling = StartFalling();
    ASSERT_TRUE(falling->IsShortFall());
    const float landing = falling->GetLandingHeight();
    StepGlide();
    EXPECT_GT(LensY(), 11.0f - 0.01f * (11.0f - landing)) << "the curve starts slowly";
    EXPECT_EQ(m_camera->GetLens()->GetPosition().x, m_runner.GetPosition().x) << "x is snapped to the runner";
    float previous = LensY();
    int steps = 1;
    while (falling->GetPhaseTimer(1).GetRemaining() > 0.0f) {
        StepGlide();
        ++steps;
        ASSERT_LE(steps, 92);
        EXPECT_LE(LensY(), previous) << "step " << steps;
        previous = LensY();
    }
    // 91 steps off the float sum leave a few hundredths of a microsecond.
    EXPECT_EQ(steps, 92);
    EXPECT_FLOAT_EQ(LensY(), landing);
}

TEST_F(FallingCameraStatesTest, ALongFallBlendsInFollowsTheRunnerAndBlendsOut) {
    AddFloor(0.95f);
    Glide(0.0f, 10.0f, -6.0f);
    PlaceLens(0.0f, 11.0f);
    const FallingCameraState* falling = StartFalling();
    ASSERT_FALSE(falling->IsShortFall());
    const float landing = falling->GetLandingHeight();
    const float middle = falling->GetPhaseTimer(2).GetDuration();
    // 0.375 s of blend in: 22 steps with time left, the 23rd runs it out
    // and already follows.
    for (int i = 0; i < 22; ++i) {
        StepGlide();
        EXPECT_LT(LensY(), 11.0f) << "blend in, step " << i;
        EXPECT_GT(LensY(), Ahead()) << "blend in, step " << i;
        EXPECT_EQ(falling->GetPhaseTimer(2).GetRemaining(), middle) << "blend in, step " << i;
    }
    // The middle: the runner, three steps of its fall ahead.
    int steps = 22;
    while (falling->GetPhaseTimer(2).GetRemaining() > 0.0f) {
        StepGlide();
        ++steps;
        ASSERT_LT(steps, 91);
        EXPECT_EQ(falling->GetPhaseTimer(1).GetRemaining(), 0.0f);
        EXPECT_EQ(LensY(), Ahead()) << "follow, step " << steps;
        EXPECT_EQ(falling->GetPhaseTimer(3).GetRemaining(), 0.375f) << "follow, step " << steps;
    }
    EXPECT_EQ(steps, 68) << "23 steps to run out 0.375 s, then 46 for the middle";
    // The blend out lands on the ground's height plus one as the runner gets there.
    while (falling->GetPhaseTimer(3).GetRemaining() > 0.0f) {
        StepGlide();
        ++steps;
        ASSERT_LE(steps, 91);
    }
    EXPECT_EQ(steps, 91);
    EXPECT_FLOAT_EQ(LensY(), landing);
    EXPECT_EQ(Id(), kCameraStateFalling) << "until the runner is grounded";
    m_runner.SetGrounded(true);
    m_camera->Update(kStep);
    m_camera->Update(kStep);
    EXPECT_EQ(Id(), kCameraStateRun);
}

// With nothing within 64 below, each step only x follows and the fall is
// planned again; the phases start from the plan that finds the ground.
TEST_F(FallingCameraStatesTest, WithNoGroundTheFallIsPlannedAgainEachStep) {
    AddFloor(0.0f);
    Glide(0.0f, 70.5f, -60.0f);  // a unit a step
    PlaceLens(0.0f, 70.5f);
    const FallingCameraState* falling = StartFalling();
    ASSERT_TRUE(falling->IsNoGround());
    EXPECT_EQ(falling->GetLandingHeight(), 70.5f - 64.0f + 1.0f);
    int steps = 0;
    const uint64_t allocations = GetAllocationCallCount();
    while (falling->IsNoGround()) {
        ASSERT_LT(steps, 10);
        m_camera->GetLens()->SetTargetY(50.0f);
        StepGlide();
        ++steps;
        EXPECT_EQ(m_camera->GetLens()->GetPosition().x, m_runner.GetPosition().x);
        if (falling->IsNoGround()) {
            EXPECT_EQ(static_cast<const RigCameraView*>(m_camera->GetLens())->GetSpring(1).target, 50.0f)
                << "y is left to the lens";
        }
    }
    EXPECT_EQ(steps, 7) << "the floor comes within 64 at 63.5";
    EXPECT_EQ(GetAllocationCallCount(), allocations) << "planning allocates nothing";
    EXPECT_NEAR(falling->GetLandingHeight(), 1.0f, 1e-5f);
    const float duration = falling->GetPhaseTimer(1).GetDuration();
    EXPECT_EQ(falling->GetPhaseTimer(1).GetRemaining(), duration) << "started by the plan, not yet run";
    StepGlide();
    EXPECT_FLOAT_EQ(falling->GetPhaseTimer(1).GetRemaining(), duration - kStep);
    EXPECT_EQ(falling->GetStartHeight(), 70.5f) << "the start height is the entry's";
}

// A plan that finds a short fall marks it for good: a later plan that finds
// a long fall still runs the single curve, over the new first timer.
TEST_F(FallingCameraStatesTest, TheShortFallMarkIsNeverCleared) {
    AddFloor(-80.0f);
    Glide(0.0f, 10.0f, -60.0f);
    PlaceLens(0.0f, 10.0f);
    const FallingCameraState* falling = StartFalling();
    ASSERT_TRUE(falling->IsNoGround());
    ASSERT_TRUE(falling->IsShortFall()) << "64 steps to the probe depth";
    // Slower, the runner comes within reach with a fall of 100 steps ahead.
    m_runner.SetPosition(0.0f, -70.0f, 0.0f);
    m_runner.SetVelocity(8.0f, -6.0f);
    m_camera->Update(kStep);
    ASSERT_FALSE(falling->IsNoGround());
    EXPECT_EQ(falling->GetPhaseTimer(1).GetDuration(), 0.375f) << "the long plan's timers";
    EXPECT_TRUE(falling->IsShortFall());
    const float landing = falling->GetLandingHeight();
    for (int i = 0; i < 23; ++i) StepGlide();
    EXPECT_FLOAT_EQ(LensY(), landing) << "the short curve lands when the first timer runs out";
    EXPECT_GT(falling->GetPhaseTimer(2).GetRemaining(), 0.0f) << "the middle never runs";
}

// The plan's own fall stops where the probes' do: a runner that does not
// come down gets a short fall to the ground found or to the probe depth.
TEST_F(FallingCameraStatesTest, ARunnerThatDoesNotComeDownGetsAShortFall) {
    struct Case {
        const char* what;
        float vy;
        bool noGround;
        float landing;
    };
    const Case cases[] = {
        {"hovering", 0.0f, true, 20.0f - 64.0f + 1.0f},
        {"rising", 3.0f, true, 20.0f - 64.0f + 1.0f},
        // 13 below at 0.02 a step: the probe follows it there, the plan gives up after 10 s.
        {"creeping down", -1.2f, false, 20.0f - 13.0f + 1.0f},
    };
    for (const Case& c : cases) {
        NextCase();
        AddFloor(20.0f - 13.0f);
        Glide(0.0f, 20.0f, c.vy);
        PlaceLens(0.0f, 20.0f);
        const FallingCameraState* falling = StartFalling();
        m_camera->Update(kStep);
        EXPECT_EQ(falling->IsNoGround(), c.noGround) << c.what;
        EXPECT_TRUE(falling->IsShortFall()) << c.what;
        EXPECT_NEAR(falling->GetLandingHeight(), c.landing, 1e-4f) << c.what;
        EXPECT_NEAR(falling->GetPhaseTimer(1).GetDuration(), 10.0f + kStep, 1e-3f) << c.what << ": 600 steps";
        EXPECT_EQ(falling->GetPhaseTimer(2).GetDuration(), 0.0f) << c.what;
    }
}

TEST_F(FallingCameraStatesTest, ARunnerOnTheGroundFoundLandsInOneStep) {
    AddRail(-10.0f, 10.0f, 3.0f);
    Glide(0.0f, 3.0f, -6.0f);
    PlaceLens(0.0f, 6.0f);
    const FallingCameraState* falling = StartFalling();
    ASSERT_FALSE(falling->IsNoGround());
    EXPECT_TRUE(falling->IsShortFall());
    EXPECT_EQ(falling->GetPhaseTimer(1).GetDuration(), kStep);
    m_camera->Update(kStep);
    EXPECT_FLOAT_EQ(LensY(), 4.0f) << "the ground's height plus one";
}

// The Falling preset takes the Run keys over 0.1875 s but leaves dolly and
// zoom as the last preset loaded left them: here the Bonk preset a bonk
// pause wrote without applying.
TEST_F(FallingCameraStatesTest, TheFallingPresetKeepsTheDollyAndZoomLastLoaded) {
    Tuning::ZCameraRun =
        CameraPresetTuning{2.0f, 1.5f, -0.5f, -12.0f, 10.0f, 20.0f, 3.0f, 4.0f, 5.0f, 40.0f, 1.25f, 7.0f};
    Tuning::ZCameraBonk = CameraPresetTuning{1.0f, 9.0f, 9.0f, -30.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 70.0f, 3.0f, 3.0f};
    LoadCameraPreset(CurrentCameraSettings, Tuning::ZCameraBonk, 0.5f);
    Glide(0.0f, 100.0f, -5.0f);
    PlaceLens(0.0f, 100.0f);
    StartFalling();
    EXPECT_EQ(CurrentCameraSettings.interpTime, 0.1875f);
    EXPECT_EQ(CurrentCameraSettings.truckX, 1.5f);
    EXPECT_EQ(CurrentCameraSettings.springDamp, 7.0f);
    for (int i = 0; i < 12; ++i) m_camera->Update(kStep);  // 0.2 s: every easing done
    const CameraView* lens = m_camera->GetLens();
    EXPECT_EQ(lens->GetDolly(), -30.0f) << "the Bonk dolly";
    EXPECT_FLOAT_EQ(lens->GetZoom(), 70.0f * 3.14159f / 180.0f) << "the Bonk zoom";
    float truckX;
    float truckY;
    lens->GetTruck(truckX, truckY);
    EXPECT_EQ(truckX, 1.5f);
    EXPECT_EQ(truckY, -0.5f);
    EXPECT_FLOAT_EQ(lens->GetOrbitTheta(), 20.0f * 3.14159f / 180.0f);
    EXPECT_EQ(lens->GetSpringYCoeff(), 7.0f);
}

// ---- RailRun ----

float RunStep() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f * kStep; }

// Rail A at 2 up to x 10, rail B beyond at 2 + rise; the runner runs along
// at 2 from the lens one above. The entry blend brings the camera onto the
// rail in 0.375 s; the step the look-ahead meets rail B a small rise is
// followed at once, a large one blended over 0.375 s, except while dropping.
TEST_F(FallingCameraStatesTest, TheRailAheadIsFollowedAtOnceOrBlended) {
    struct Case {
        const char* what;
        float rise;
        int moveState;
        bool blends;
    };
    const Case cases[] = {
        {"0.4 up", 0.4f, 8, false},
        {"0.6 up", 0.6f, 8, true},
        {"0.6 down, hanging", -0.6f, 9, true},
        {"0.6 up while dropping off", 0.6f, 11, false},
    };
    for (const Case& c : cases) {
        NextCase();
        AddRail(-5.0f, 10.0f, 2.0f);
        AddRail(10.0f, 40.0f, 2.0f + c.rise);
        m_runner.SetMoveState(8);
        m_runner.SetRailContact(&m_paths.front());
        m_runner.SetPosition(0.0f, 2.0f, 0.0f);
        m_runner.SetVelocity(RunStep() * 60.0f, 0.0f);
        PlaceLens(0.0f, 3.0f);
        const RailRunCameraState* rail = StartRailRun();
        EXPECT_EQ(Id(), kCameraStateRailRun) << c.what;
        EXPECT_EQ(rail->GetSpring().GetPosition().y, 3.0f) << c.what << ": the spring starts at the lens";
        EXPECT_EQ(rail->GetSpring().axes[0].coefficient, 5.0f) << c.what;
        EXPECT_EQ(rail->GetSpring().axes[0].mass, 1.0f) << c.what;
        m_runner.SetMoveState(c.moveState);
        int steps = 0;
        while (rail->GetBlendTimer().GetRemaining() > 0.0f) {
            StepGlide();
            ++steps;
            ASSERT_LE(steps, 23) << c.what;
            EXPECT_GT(LensY(), 2.0f - 1e-5f) << c.what;
        }
        EXPECT_EQ(steps, 23) << c.what;
        EXPECT_EQ(LensY(), rail->GetRailHeightAhead()) << c.what << ": on the rail when the entry blend ends";
        EXPECT_NEAR(LensY(), 2.0f, 1e-5f) << c.what;
        while (std::fabs(rail->GetRailHeightAhead() - 2.0f) < 0.1f) {
            EXPECT_EQ(LensY(), rail->GetRailHeightAhead()) << c.what;
            StepGlide();
            ASSERT_LT(++steps, 200) << c.what;
        }
        EXPECT_LT(m_runner.GetPosition().x, 10.0f) << c.what << ": seen five steps ahead";
        EXPECT_NEAR(rail->GetRailHeightAhead(), 2.0f + c.rise, 1e-5f) << c.what;
        const float target = rail->GetRailHeightAhead();
        if (!c.blends) {
            EXPECT_EQ(LensY(), target) << c.what << ": followed at once";
            EXPECT_EQ(rail->GetBlendTimer().GetRemaining(), 0.0f) << c.what;
            continue;
        }
        EXPECT_EQ(rail->GetBlendTimer().GetDuration(), 0.375f) << c.what;
        float previous = 2.0f;
        int blendSteps = 1;
        while (rail->GetBlendTimer().GetRemaining() > 0.0f) {
            EXPECT_GT(std::fabs(LensY() - 2.0f), std::fabs(previous - 2.0f)) << c.what << ": blend step " << blendSteps;
            EXPECT_LT(std::fabs(LensY() - 2.0f), std::fabs(c.rise)) << c.what << ": blend step " << blendSteps;
            previous = LensY();
            StepGlide();
            ASSERT_LE(++blendSteps, 23) << c.what;
        }
        EXPECT_EQ(blendSteps, 23) << c.what;
        EXPECT_EQ(LensY(), target) << c.what << ": on the new height when the blend ends";
        StepGlide();
        EXPECT_EQ(LensY(), target) << c.what;
    }
}

// Entered while hanging below the rail, the follow point comes down to the
// runner and the truck goes up by as much: the picture does not move. On
// top of the rail the spring starts at the lens and the truck is the lens's.
TEST_F(FallingCameraStatesTest, EnteringWhileHangingMovesTheFollowPointIntoTheTruck) {
    struct Case {
        const char* what;
        int moveState;
        bool railContact;
        float springY;
        float truckY;
    };
    const Case cases[] = {
        {"hanging", 9, true, 1.0f, 0.5f + 3.0f - 1.0f},
        {"hanging without rail contact", 9, false, 3.0f, 0.5f},
        {"running on the rail", 8, true, 3.0f, 0.5f},
    };
    for (const Case& c : cases) {
        NextCase();
        Tuning::ZCameraRailRun.interpTime = 1.0f;  // the preset's truck eases in from the next lens update
        m_runner.SetMoveState(c.moveState);
        if (c.railContact) m_runner.SetRailContact(&m_runner);
        m_runner.SetPosition(4.0f, 1.0f, 0.0f);
        PlaceLens(4.0f, 3.0f);
        m_camera->GetLens()->SetTruck(1.0f, 0.5f, 0.0f);
        const Vector4 before = m_camera->GetViewPosition();
        const RailRunCameraState* rail = StartRailRun();
        EXPECT_EQ(rail->GetSpring().GetPosition().y, c.springY) << c.what;
        EXPECT_EQ(rail->GetSpring().GetPosition().x, 4.0f) << c.what;
        float truckX;
        float truckY;
        m_camera->GetLens()->GetTruck(truckX, truckY);
        EXPECT_EQ(truckX, 1.0f) << c.what;
        EXPECT_EQ(truckY, c.truckY) << c.what;
        if (c.springY == 1.0f) {
            // The state's first step puts the follow point on the spring.
            m_camera->GetStates().Step(kStep);
            EXPECT_NEAR(LensY(), 1.0f, 1e-6f) << c.what;
            const Vector4 after = m_camera->GetViewPosition();
            EXPECT_NEAR(after.x, before.x, 1e-5f) << c.what;
            EXPECT_NEAR(after.y, before.y, 1e-5f) << c.what;
            EXPECT_NEAR(after.z, before.z, 1e-5f) << c.what;
        }
    }
}

// A jump above the rail holds the runner's height, so the look-ahead still
// meets the rail and the camera stays on it; landing back to running hands
// over to Run.
TEST_F(FallingCameraStatesTest, AJumpAboveTheRailKeepsTheRailCameraOnTheRail) {
    AddRail(-5.0f, 60.0f, 2.0f);
    m_runner.SetMoveState(8);
    m_runner.SetRailContact(&m_paths.front());
    m_runner.SetPosition(0.0f, 2.0f, 0.0f);
    m_runner.SetVelocity(RunStep() * 60.0f, 0.0f);
    PlaceLens(0.0f, 2.0f);
    const RailRunCameraState* rail = StartRailRun();
    for (int i = 0; i < 30; ++i) StepGlide();
    ASSERT_EQ(rail->GetBlendTimer().GetRemaining(), 0.0f);

    m_runner.SetMoveState(4);
    const uint64_t allocations = GetAllocationCallCount();
    for (int i = 0; i < 40; ++i) {
        const b2Vec2 p = m_runner.GetPosition2D();
        m_runner.SetPosition2D(p.x, 2.0f + 0.05f * static_cast<float>(i + 1));
        StepGlide();
        EXPECT_EQ(rail->GetRunnerHeight(), 2.0f) << "step " << i;
        EXPECT_NEAR(LensY(), 2.0f, 1e-5f) << "step " << i;
        EXPECT_EQ(LensY(), rail->GetRailHeightAhead()) << "step " << i;
        EXPECT_EQ(rail->GetBlendTimer().GetRemaining(), 0.0f) << "step " << i;
    }
    EXPECT_EQ(GetAllocationCallCount(), allocations) << "the look-ahead allocates nothing";
    EXPECT_EQ(Id(), kCameraStateRailRun) << "a jump keeps the rail camera";
    m_runner.SetMoveState(2);
    m_camera->Update(kStep);
    m_camera->Update(kStep);
    EXPECT_EQ(Id(), kCameraStateRun);
}

}  // namespace
