// The move states' common ground: the bounded name table, the interrupt
// priority, the animation choice, and the run, jump and start states timed
// against a game beat clock and a level of tiles driven by hand.

#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "game/save/SaveGame.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/BoostState.h"
#include "game/zavuzi/BossStartingState.h"
#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/CannonPuppetState.h"
#include "game/zavuzi/DancingState.h"
#include "game/zavuzi/FanLiftState.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/LevelEndState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/RunningInState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

// Puts a Player into a known move state, feeds it 1/60 s steps of button input and then checks
// which state it is in or has chosen next. Load resets and places the player, the machine's Start
// sets the state under test, and Step does one frame of input edges, BeginStep and UpdateStates.
// Time-dependent cases first wind the shared game beat clock to a chosen point, since Step itself
// does not advance it. The clock, input slot 0 and the tuning values are global, so the fixture
// and the tests put them into a known condition before use.
constexpr float kStep = 1.0f / 60.0f;

// Runs CheckInterrupts as its Next.
class InterruptProbe : public PlayerMoveState {
public:
    explicit InterruptProbe(Player* player) : PlayerMoveState(player) {}
    void Update(float) override {}
    // Whatever rule CheckInterrupts picks becomes the machine's pending state, and with an empty
    // Update nothing else in the probe can alter the player first.
    StateMachineState* Next() override { return CheckInterrupts(); }
};

// A lens that records its trucks.
struct TruckCall {
    float x, y, seconds;
};
class RecordingLens : public CameraView {
public:
    // The vector is borrowed, not copied, so it must outlive the lens and any camera that holds
    // it.
    explicit RecordingLens(std::vector<TruckCall>* calls) : m_calls(calls) {}
    void ComputeView(CameraViewState&, const Vector4&, const Quaternion&) override {}
    void Update(float) override {}
    void SetTruck(float x, float y, float seconds) override { m_calls->push_back({x, y, seconds}); }

private:
    std::vector<TruckCall>* m_calls;
};

class MoveStateTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        // At 160 beats a minute a beat lasts 60 / 160 = 0.375 s and a bar of four beats 1.5 s, or
        // 90 steps. The waits and count-ins expected in the tests are worked out from these two
        // numbers.
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        // An empty slot matters because Step works out presses from the previous held bits; a
        // button left held by an earlier test would hide the next press.
        GetPlayerInputSlot(0) = PlayerInputSlot();
        // The three tuning values are kept here and written back in TearDown, which gtest also
        // runs after a failed assertion, so a test may change them without restoring them itself.
        m_coyote = Tuning::PlayerWileyECoyoteFrames;
        m_cannonEnable = Tuning::CannonDebugEnable;
        m_cannonAlways = Tuning::CannonDebugAlways;
    }
    void TearDown() override {
        GetGameBeatClock()->Stop();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        Tuning::PlayerWileyECoyoteFrames = m_coyote;
        Tuning::CannonDebugEnable = m_cannonEnable;
        Tuning::CannonDebugAlways = m_cannonAlways;
        PlayerFixture::TearDown();
    }
    void AddTile(float x0, float y0, float x1, float y1) {
        // The box is given as centre and half extents. The usual floor (-100, -1, 100, 0) becomes
        // centre (0, -0.5) with halves (100, 0.5), which puts its top at y 0. Corners must come
        // lower left first or the halves turn negative.
        const PhysicsBox box{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &m_tileData);
    }
    // Advances the game clock by whole steps.
    static void AdvanceClock(int steps) {
        for (int i = 0; i < steps; ++i) GetGameBeatClock()->Update(kStep);
    }
    // A level-loaded runner with the test box, far from the level end.
    void Load(Player* player) {
        LinkPlayer(player);
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        // At x 1000 the level end stays out of reach of a short run, so its interrupt cannot cut
        // in unless a test moves the player or the end.
        player->SetLevelEnd(1000.0f, 0.0f);
    }
    // One player step with the given buttons held (pressed when newly held).
    void Step(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        // Both edges compare the new buttons with the previous step's held bits, so they have to
        // be computed before held is overwritten. Passing kInputJump twice gives a press in the
        // first step and only a hold in the second; passing 0 next gives the release.
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        player->BeginStep();
        player->UpdateStates(kStep);
    }
    template <typename T>
    static bool Is(StateMachineState* state) {
        // typeid compares the exact dynamic type, so a class derived from T does not match. The
        // null test comes first because typeid on a dereferenced null pointer throws
        // std::bad_typeid.
        return state != nullptr && typeid(*state) == typeid(T);
    }
    // A state chosen by Next shows up as pending first and as current only in the following step.
    // Tests that look here therefore take one more step than those that read GetPending.
    static StateMachineState* Current(Player& player) { return player.GetMoveMachine().GetCurrent(); }

    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
    float m_coyote = 0.0f;
    bool m_cannonEnable = true;
    bool m_cannonAlways = false;
};

}  // namespace

TEST(MoveStateNames, TheLookupIsBoundedAndUnnamedIdsAreEmpty) {
    const struct {
        int id;
        const char* name;
    } cases[] = {
        {0, "Running In"},    {2, "Running"}, {6, ""},  {19, "Fan Lift"}, {21, ""},
        {27, "TargetImpact"}, {28, ""},       {-1, ""}, {1000, ""},
    };
    // EXPECT_STREQ tells an empty string from a null pointer, so ids without a name, such as 6 and
    // 21 between named ones or -1 and 1000 far outside, must still give a valid string.
    for (const auto& c : cases) EXPECT_STREQ(GetMoveStateName(c.id), c.name) << c.id;
}

TEST_F(MoveStateTest, InterruptsTakeTheFirstRuleThatApplies) {
    int fanTag = 0;
    // Only a distinct non-null address is needed; there is no BeatFace object behind it, so
    // nothing run by this test may read through the pointer.
    BeatFace* fan = reinterpret_cast<BeatFace*>(&fanTag);
    // Most cases raise several conditions at once so that the order decides. The first has a hit,
    // a boost, a fall, a crossed level end and a fan all waiting, yet the cannon wins; each later
    // case takes away the winner to uncover the next rule. Hit and fall both lead to
    // BonkPauseState.
    struct Case {
        const char* name;
        bool runOver, hit, boost;
        int cannonStage;
        // The values sit near the limits: y -99 is no fall while -101 further down is one, x 1000
        // exactly already reaches the level end, and a fan value of 0 counts as a fan while -1
        // means there is none.
        float x, y, fanValue;
        // Once set, this keeps the level end from firing again, which is how the fan gets its turn
        // at the same x 1000.
        bool pastEnd;
        const std::type_info* result;  // null: none
    } cases[] = {
        {"cannon before a hit", false, true, true, 0, 2000, -200, 1, false, &typeid(CannonPuppetState)},
        {"no cannon after the run", true, false, false, 0, 5, 0, -1, false, nullptr},
        {"hit before a fall", false, true, true, -1, 2000, -200, 1, false, &typeid(BonkPauseState)},
        {"fall before the level end", false, false, true, -1, 2000, -200, 1, false, &typeid(BonkPauseState)},
        {"level end before a fan", false, false, true, -1, 1000, 0, 1, false, &typeid(LevelEndState)},
        {"past the end: fan", false, false, true, -1, 1000, 0, 0, true, &typeid(FanLiftState)},
        {"boost last", false, false, true, -1, 5, 0, -1, false, &typeid(BoostState)},
        {"nothing", false, false, false, -1, 5, -99, -1, false, nullptr},
    };
    for (const Case& c : cases) {
        Player player(0);
        Load(&player);
        player.GetMoveMachine().Start(new InterruptProbe(&player));
        player.runOver = c.runOver;
        player.SetHit(c.hit);
        player.boost = c.boost;
        player.SetCannonStage(c.cannonStage);
        player.SetPosition(c.x, c.y, 0.0f);
        player.SetFan(c.fanValue, 1, fan);
        player.pastLevelEnd = c.pastEnd;
        // The machine is stepped directly rather than through Step, so neither BeginStep nor the
        // input slot comes between the values set above and the check.
        player.GetMoveMachine().Step(kStep);
        StateMachineState* pending = player.GetMoveMachine().GetPending();
        if (c.result == nullptr) {
            EXPECT_EQ(pending, nullptr) << c.name;
        } else {
            ASSERT_NE(pending, nullptr) << c.name;
            EXPECT_EQ(typeid(*pending), *c.result) << c.name;
        }
        // A null pending state alone would not tell staying in the state from having ended the
        // machine, so the two are checked apart.
        EXPECT_FALSE(player.GetMoveMachine().IsFinished()) << c.name;
    }

    // A fall after the run is over ends the machine instead of a bonk.
    Player player(0);
    Load(&player);
    player.GetMoveMachine().Start(new InterruptProbe(&player));
    player.runOver = true;
    player.SetPosition(5.0f, -101.0f, 0.0f);
    player.GetMoveMachine().Step(kStep);
    EXPECT_TRUE(player.GetMoveMachine().IsFinished());
    EXPECT_EQ(player.GetMoveMachine().GetCurrent(), nullptr);
}

// Moves 0, 23 and 29 go by the ground alone and ignore the act. Running and the jumps let the act
// choose and fall back to their plain set for acts without one of their own, so act 9 in move 4 is
// still kAnimJump. The rail moves 8 and 9 go by the slope, and several others have one fixed set.
TEST(MoveStateAnimation, ChoiceByMoveActGroundSlopeAndFall) {
    const struct {
        int move, act;
        bool grounded;
        int slope;
        // Read for super jumps with no act: move 6 at 3 shows its own set and at -0.1 the float
        // set. Exactly 0 does not count as falling, as move 5 still expects kAnimSuperJump there.
        float vy;
        int set;
    } cases[] = {
        {0, 2, true, 0, 0, kAnimRun},
        {0, 1, false, 0, 0, kAnimFloat},
        {23, 3, true, 0, 0, kAnimRun},
        {29, 0, false, 0, 0, kAnimFloat},
        {2, 0, true, 0, 0, kAnimRun},
        {2, 0, false, 0, 0, kAnimFloat},
        {2, 1, false, 0, 0, kAnimSlide},
        {2, 2, true, 0, 0, kAnimKick},
        {2, 3, true, 0, 0, kAnimBlock},
        {2, 4, true, 0, 0, kAnimSlideKick},
        {2, 7, true, 0, 0, kAnimRun},
        {2, -1, false, 0, 0, kAnimFloat},
        {4, 0, false, 0, 0, kAnimJump},
        {15, 1, false, 0, 0, kAnimSlideJump},
        {4, 2, false, 0, 0, kAnimJumpKick},
        {4, 3, false, 0, 0, kAnimJump},
        {4, 9, false, 0, 0, kAnimJump},
        {5, 0, false, 0, 0, kAnimSuperJump},
        {6, 0, false, 0, 3, kAnimSuperJumpHigh},
        {7, 0, false, 0, 3, kAnimSuperJumpLong},
        {16, 0, false, 0, 3, kAnimSuperJump},
        {6, 0, false, 0, -0.1f, kAnimFloat},
        {5, 2, false, 0, 3, kAnimJumpKick},
        {5, 3, false, 0, 3, kAnimJump},
        {19, 0, false, 0, 0, kAnimFloat},
        {19, 2, false, 0, 0, kAnimKick},
        {20, 0, false, 0, 0, kAnimRun},
        {21, 0, true, 0, 0, kAnimJump},
        {21, 3, true, 0, 0, kAnimBlock},
        {8, 2, true, 1, 0, kAnimRailGrindUp},
        {8, 0, true, 0, 0, kAnimRailGrind},
        {8, 0, true, -1, 0, kAnimRailGrindDown},
        {9, 1, false, 1, 0, kAnimRailHangUp},
        {9, 0, false, 0, 0, kAnimRailHang},
        {9, 0, false, -1, 0, kAnimRailHangDown},
        {1, 2, true, 0, 0, kAnimStartPose},
        {3, 0, true, 0, 0, kAnimTransport},
        {22, 1, true, 0, 0, kAnimTransport},
        {28, 0, false, 0, 0, kAnimTransport},
        {10, 0, false, 0, 0, kAnimRailPullUp},
        {11, 0, false, 0, 0, kAnimRailDropDown},
        {12, 0, true, 0, 0, kAnimRailTuck},
        {13, 0, true, 0, 0, kAnimRailDuck},
        {14, 1, true, 0, 0, kAnimRun},
        {17, 2, false, 0, 0, kAnimRun},
        {18, 0, true, 0, 0, kAnimDance},
        {24, 0, false, 0, 0, kAnimCannonIn},
        {25, 2, false, 0, 0, kAnimNone},
        {26, 0, false, 0, 0, kAnimCannonOut},
        {27, 0, false, 0, 0, kAnimTargetImpact},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseAnimationSet(c.move, c.act, c.grounded, c.slope, c.vy), c.set)
            << "move " << c.move << " act " << c.act << " grounded " << c.grounded << " slope " << c.slope;
    }

    // Only a change between the kick sets keeps the frame.
    const struct {
        int from, to, frame;
    } frames[] = {
        {kAnimKick, kAnimJumpKick, 7}, {kAnimJumpKick, kAnimSlideKick, 7}, {kAnimSlideKick, kAnimKick, 7},
        {kAnimRun, kAnimKick, 0},      {kAnimKick, kAnimJump, 0},          {kAnimNone, kAnimJumpKick, 0},
    };
    // The 7 is the frame being shown at the change. Kick to jump kick goes on at 7, so a kick
    // carried into the air does not start over, while run to kick begins at 0.
    for (const auto& f : frames) EXPECT_EQ(AnimationStartFrame(f.from, f.to, 7), f.frame) << f.from << "->" << f.to;
}

TEST_F(MoveStateTest, AnUnchangedIdDoesNotReachTheRunStatistics) {
    Player player(0);
    Load(&player);
    player.SetMoveState(kMoveRunning);
    player.SetActState(kActStateSliding);
    ASSERT_TRUE(RunStats::IsTimerRunning(kRunTimerSliding));
    // Running again would end the slide timer.
    player.SetMoveState(kMoveRunning);
    EXPECT_TRUE(RunStats::IsTimerRunning(kRunTimerSliding));
    // Going to jumping and back makes two real changes of id, so this time the call is not dropped
    // and the slide timer has ended afterwards.
    player.SetMoveState(kMoveJumping);
    player.SetMoveState(kMoveRunning);
    EXPECT_FALSE(RunStats::IsTimerRunning(kRunTimerSliding));
}

// The run-in waits for the next bar: 0.2 s before one it waits 0.2 s, on a bar a whole bar.
TEST_F(MoveStateTest, RunInWaitsForTheNextBarThenCountsIn) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    const struct {
        // A count of 78 steps is 1.3 s, leaving 0.2 s or 12 steps to the bar. The value -1 means
        // winding the clock until the first bar is counted, after which a full bar of 90 steps is
        // left.
        int clockSteps;
        int waitSteps;
    } cases[] = {{78, 12}, {-1, 90}};  // 1.3 s into a 1.5 s bar; right at the first bar tick
    for (const auto& c : cases) {
        GetGameBeatClock()->Stop();
        GetGameBeatClock()->Start();
        if (c.clockSteps >= 0) AdvanceClock(c.clockSteps);
        while (c.clockSteps < 0 && GetGameBeatClock()->GetBarCount() == 0) AdvanceClock(1);
        Player player(0);
        // No state is started by hand here: the level-load reset inside Load already leaves the
        // player in its run-in, standing at x -15.9.
        Load(&player);
        // The start of the motion is bracketed rather than hit exactly. For a wait of 12 the
        // runner must still stand after 10 steps and must have moved after 13.
        for (int i = 0; i < c.waitSteps - 2; ++i) Step(&player, 0);
        EXPECT_FLOAT_EQ(player.GetPosition().x, -15.9f) << c.clockSteps;
        for (int i = 0; i < 3; ++i) Step(&player, 0);
        EXPECT_GT(player.GetPosition().x, -15.9f) << c.clockSteps;
        // At the start point the count-in follows and the intro counts as seen.
        for (int i = 0; i < 120 && !Is<StartingState>(Current(player)); ++i) Step(&player, 0);
        EXPECT_TRUE(Is<StartingState>(Current(player))) << c.clockSteps;
        EXPECT_TRUE(SaveGame::IsIntroSeen(0, 3));
        EXPECT_EQ(player.GetMoveState(), kMoveStarting);
        // Cleared so that the next case has to set the flag itself for its check to pass.
        SaveGame::SetIntroSeen(0, 3, false);
    }
}

TEST_F(MoveStateTest, CountInsRunToABarAtLeastOneBeatAway) {
    const struct {
        bool boss;
        int clockSteps;
        // At 72 steps, 1.2 s, the bar is 0.3 s off, less than a beat of 0.375 s, so the count-in
        // goes on to the next one: 0.3 + 1.5 = 1.8 s. At 60 steps the bar is 0.5 s off and is
        // used. The boss count-in from 1.2 s is expected to take 1.5 s, the length of one bar.
        float countIn;
    } cases[] = {{false, 72, 1.8f}, {false, 60, 0.5f}, {true, 72, 1.5f}};
    for (const auto& c : cases) {
        GetGameBeatClock()->Stop();
        GetGameBeatClock()->Start();
        AdvanceClock(c.clockSteps);
        Player player(0);
        Load(&player);
        if (c.boss) {
            player.GetMoveMachine().Start(new BossStartingState(&player));
        } else {
            player.GetMoveMachine().Start(new StartingState(&player));
        }
        int steps = 0;
        // The cap ends the loop if the run never begins; the longest expected count-in, 1.8 s,
        // needs only about 108 steps.
        while (!Is<RunningState>(Current(player)) && steps < 400) {
            Step(&player, 0);
            ++steps;
        }
        // The switch shows one step after the timer ran out.
        EXPECT_NEAR((steps - 1) * kStep, c.countIn, 1.5f * kStep) << c.clockSteps << (c.boss ? " boss" : "");
    }
}

TEST_F(MoveStateTest, TheCountInTrucksTheRunCameraOnceAndOnExit) {
    std::vector<TruckCall> calls;
    GameCamera camera(new RecordingLens(&calls));
    Player player(0);
    Load(&player);
    player.SetLinks(nullptr, &camera, GetRunRecord(0), GetPlayerMode(0));
    player.GetMoveMachine().Start(new StartingState(&player));
    Step(&player, 0);
    EXPECT_TRUE(calls.empty()) << "not before the run camera";
    // Until the camera reports this id the count-in sends no truck. Afterwards exactly two are
    // expected however many steps pass: one pulled back by 1.0 in x, and one to the plain run
    // values on leaving.
    camera.SetStateId(3);
    for (int i = 0; i < 200 && !Is<RunningState>(Current(player)); ++i) Step(&player, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FLOAT_EQ(calls[0].x, Tuning::ZCameraRun.truckX - 1.0f);
    EXPECT_FLOAT_EQ(calls[1].x, Tuning::ZCameraRun.truckX);
    EXPECT_FLOAT_EQ(calls[1].y, Tuning::ZCameraRun.truckY);
    // One beat at the fixture's tempo of 160.
    EXPECT_FLOAT_EQ(calls[1].seconds, 0.375f);
    // The player is linked back to the fixture's camera before the locals go. They are destroyed
    // in reverse order, player, camera, then calls, so the vector outlasts the camera that was
    // given the lens.
    player.SetLinks(nullptr, &m_camera, GetRunRecord(0), GetPlayerMode(0));
}

TEST(MoveStateRetro, StemByWorldAndLevel) {
    const struct {
        // The cases sit on the edges of each band. In world 5 the stem rises by one every five
        // levels, so 4 gives 1, 5 gives 2 and 19 gives 4. In world 6 level 0 still has stem 4 and
        // later levels 5; other worlds give -1.
        int world, level, stem;
    } cases[] = {{6, 1, 5}, {6, 9, 5}, {6, 0, 4}, {5, 15, 4}, {5, 19, 4}, {5, 14, 3}, {5, 10, 3},
                 {5, 9, 2}, {5, 5, 2}, {5, 4, 1}, {5, 0, 1},  {4, 3, -1}, {0, 0, -1}};
    for (const auto& c : cases) EXPECT_EQ(RetroStemForLevel(c.world, c.level), c.stem) << c.world << " " << c.level;
}

// A runner that walks off a ledge at x 10 and presses jump n steps later.
TEST_F(MoveStateTest, TheCoyoteWindowCountsFromTheLedge) {
    AddTile(-100.0f, -1.0f, 10.0f, 0.0f);
    Tuning::PlayerWileyECoyoteFrames = 4.0f;  // 0.068 s
    const struct {
        // The press's own step counts too. With 3 air steps before it the press falls in the
        // fourth, 4 / 60 = 0.067 s, inside the 0.068 s window; with 4 it falls in the fifth, 0.083
        // s, and comes too late.
        int airSteps;
        bool jumps;
    } cases[] = {{1, true}, {3, true}, {4, false}};  // air steps before the press's step
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        player.SetPosition(9.5f, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new RunningState(&player));
        Step(&player, 0);
        ASSERT_TRUE(player.IsGrounded());
        while (player.IsGrounded()) Step(&player, 0);
        for (int i = 1; i < c.airSteps; ++i) Step(&player, 0);
        Step(&player, kInputJump);
        // The button is only held now, not pressed again; this step lets the jump chosen in the
        // previous one become current.
        Step(&player, kInputJump);
        EXPECT_EQ(Is<JumpingState>(Current(player)), c.jumps) << c.airSteps;
    }
    // Entered in the air: no coyote jump.
    Player player(0);
    Load(&player);
    player.SetPosition(20.0f, 5.0f, 0.0f);
    player.GetMoveMachine().Start(new RunningState(&player));
    Step(&player, kInputJump);
    Step(&player, kInputJump);
    EXPECT_FALSE(Is<JumpingState>(Current(player)));
}

// A jump falling from y 3 onto the floor, with jump pressed k steps before
// the landing step and then held or let go; glide off so the fall is the same.
TEST_F(MoveStateTest, ABufferedJumpCountsAtMostThreeHeldStepsAtTheLanding) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    const float glide = Tuning::GravityGlideCoeff;
    Tuning::GravityGlideCoeff = 1.0f;
    // Plays one whole fall and tells whether the state that follows the landing is another jump.
    // The landing step's index comes back through the pointer, or -1 if the jump has not ended
    // within 120 steps. A pressAt of -1 never presses, and a releaseAt of -1 never lets go.
    auto fall = [&](int pressAt, int releaseAt, int* landing) {
        Player player(0);
        Load(&player);
        player.SetPosition(0.0f, 3.0f, 0.0f);
        player.GetMoveMachine().Start(new JumpingState(&player, MoveRunSpeed(), 0.0f));
        for (int i = 0; i < 120; ++i) {
            const bool held = pressAt >= 0 && i >= pressAt && (releaseAt < 0 || i < releaseAt);
            Step(&player, held ? static_cast<uint32_t>(kInputJump) : 0u);
            if (StateMachineState* next = player.GetMoveMachine().GetPending()) {
                *landing = i;
                return Is<JumpingState>(next);
            }
        }
        *landing = -1;
        return false;
    };
    int landing = -1;
    EXPECT_FALSE(fall(-1, -1, &landing));
    // The fall without input gives the landing step the cases count back from. It has to be late
    // enough that even a press 5 steps earlier still lies within the fall.
    ASSERT_GT(landing, 8);
    // With 3 the press comes at landing - 3 and is held for three more steps, the last being the
    // landing, so it still counts; with 4 it has been held one step too long. The last case
    // presses at landing - 2 and lets go a step later, so nothing is held at the landing.
    const struct {
        int before;        // steps before the landing step the press comes
        int releaseAfter;  // steps after the press it is let go; -1 held
        bool jumps;
    } cases[] = {{0, -1, true}, {2, -1, true}, {3, -1, true}, {4, -1, false}, {5, -1, false}, {2, 1, false}};
    for (const auto& c : cases) {
        const int pressAt = landing - c.before;
        int landed = -1;
        EXPECT_EQ(fall(pressAt, c.releaseAfter < 0 ? -1 : pressAt + c.releaseAfter, &landed), c.jumps) << c.before;
        EXPECT_EQ(landed, landing) << c.before;
    }
    Tuning::GravityGlideCoeff = glide;
}

// A jump lasts at least four of its own steps; interrupts come before the count.
TEST_F(MoveStateTest, AJumpLastsFourStepsUnlessInterrupted) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    const struct {
        bool hit;
        // With no launch speed the runner is on the floor from the first step, so only the minimum
        // of four steps keeps the jump going. A hit is looked at before that count and ends it in
        // step 1.
        int decidedAt;  // the step (1-based) whose Next leaves the jump
        const std::type_info* next;
    } cases[] = {{false, 4, &typeid(RunningState)}, {true, 1, &typeid(BonkPauseState)}};
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        player.GetMoveMachine().Start(new JumpingState(&player, MoveRunSpeed(), 0.0f));
        player.SetHit(c.hit);
        int step = 0;
        while (player.GetMoveMachine().GetPending() == nullptr && step < 20) {
            Step(&player, 0);
            ++step;
            ASSERT_TRUE(player.IsGrounded()) << "lands in its first step";
        }
        EXPECT_EQ(step, c.decidedAt) << c.hit;
        ASSERT_NE(player.GetMoveMachine().GetPending(), nullptr);
        EXPECT_EQ(typeid(*player.GetMoveMachine().GetPending()), *c.next) << c.hit;
    }
}

// A runner 1.0 high on the floor under a ceiling: the jump or dance press of
// its second step, with the act id given.
TEST_F(MoveStateTest, ACeilingStopsOnlyASlidingRunnersJumpAndDance) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    AddTile(-5.0f, 1.2f, 5.0f, 2.2f);   // over x -5 .. 5, 1.2 above the floor
    AddTile(15.0f, 2.0f, 25.0f, 3.0f);  // over x 15 .. 25, 2.0 above
    SaveGame::SetIntroSeen(1, 0, true);
    const struct {
        float x;
        int act;
        uint32_t button;
        const std::type_info* next;  // null: stays running
    } cases[] = {
        {0.0f, kActStateSliding, kInputJump, nullptr},
        {0.0f, kActStateSlideKicking, kInputJump, nullptr},
        {0.0f, kActStateSliding, kInputDance, nullptr},
        {0.0f, kActStateIdle, kInputJump, &typeid(JumpingState)},
        {0.0f, kActStateKicking, kInputDance, &typeid(DancingState)},
        {20.0f, kActStateSliding, kInputJump, &typeid(JumpingState)},
        {20.0f, kActStateSliding, kInputDance, &typeid(DancingState)},
        {40.0f, kActStateSlideKicking, kInputJump, &typeid(JumpingState)},
    };
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        // At 1.0 high the runner fits under both ceilings, with 0.2 to spare under the one at 1.2
        // and 1.0 under the one at 2.0. Only the low one holds back a slide, and at x 0 an idle or
        // kicking runner may still jump or dance.
        GivePlayerBox(&player, PhysicsRect{-0.25f, 0.0f, 0.25f, 1.0f});
        player.SetPosition(c.x, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new RunningState(&player));
        player.SetActState(c.act);
        Step(&player, 0);
        ASSERT_TRUE(player.IsGrounded()) << c.x;
        // Set again so that the step with the press begins with the case's act, whatever the first
        // step did to it.
        player.SetActState(c.act);
        Step(&player, c.button);
        StateMachineState* next = player.GetMoveMachine().GetPending();
        if (c.next == nullptr) {
            EXPECT_EQ(next, nullptr) << c.x << " act " << c.act << " button " << c.button;
        } else {
            ASSERT_NE(next, nullptr) << c.x << " act " << c.act << " button " << c.button;
            EXPECT_EQ(typeid(*next), *c.next) << c.x << " act " << c.act << " button " << c.button;
        }
    }
}

// Perfect mode holds the runner 2.0 over the highest solid within 50 above
// and below it, with no gravity; out of reach it floats where it is.
TEST_F(MoveStateTest, PerfectModeHoversOverTheFirstSolidBelowTheReach) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    AddTile(-100.0f, 200.0f, 100.0f, 201.0f);  // out of reach above every case
    AddTile(30.0f, 3.0f, 100.0f, 4.0f);        // a ledge over the floor from x 30
    const struct {
        // The hover height is the found top plus 2.0: the floor at 0 gives 2, even when starting
        // at y -0.5 inside it, and the ledge top at 4 gives 6 from y 1 below it. From y 60 the
        // floor is more than 50 away, so the height stays 60.
        float x, y, hover;
    } cases[] = {
        {0.0f, 5.0f, 2.0f}, {0.0f, 40.0f, 2.0f}, {0.0f, -0.5f, 2.0f}, {40.0f, 1.0f, 6.0f}, {0.0f, 60.0f, 60.0f}};
    Tuning::DebugPerfectMode = true;
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        player.SetPosition(c.x, c.y, 0.0f);
        player.GetMoveMachine().Start(new RunningState(&player));
        for (int i = 0; i < 10; ++i) {
            Step(&player, 0);
            // Checked from the first step on, so the runner must be at its height at once rather
            // than ease towards it.
            EXPECT_NEAR(player.GetPosition().y, c.hover, 1e-4f) << c.x << "," << c.y << " step " << i;
        }
        EXPECT_FLOAT_EQ(player.GetVelocity().y, 0.0f);
        EXPECT_TRUE(Is<RunningState>(Current(player)));
    }
}

// The fall speed after n airborne steps: jump held on the way down lowers
// gravity, in the jump from the step it holds, in a run from the next one.
TEST_F(MoveStateTest, HoldingJumpOnTheWayDownGlides) {
    const float glide = Tuning::GravityGlideCoeff;
    Tuning::GravityGlideCoeff = 0.25f;
    const float g = Tuning::GravityNormal * kStep;
    const struct {
        bool jump;  // a jump, else a run entered in the air
        float launchY;
        uint32_t held;
        // In units of g, the speed gained in one step of full gravity: a held jump glides in all
        // ten steps, 10 * 0.25 = 2.5, while a run takes the first step in full, 1 + 9 * 0.25 =
        // 3.25. The launch at 30 must still be rising after ten steps for its case to hold.
        float vyAfter10;
    } cases[] = {
        {true, 0.0f, 0, 10 * g},
        {true, 0.0f, kInputJump, 10 * 0.25f * g},
        {true, 30.0f, kInputJump, 30.0f + 10 * g},  // still rising: no glide
        {false, 0.0f, 0, 10 * g},
        {false, 0.0f, kInputJump, g + 9 * 0.25f * g},
    };
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        // This test adds no tiles, so nothing can stop the fall, and starting at 50 keeps ten
        // steps well above the depth where a fall interrupts.
        player.SetPosition(0.0f, 50.0f, 0.0f);
        if (c.jump) {
            player.GetMoveMachine().Start(new JumpingState(&player, MoveRunSpeed(), c.launchY));
        } else {
            player.GetMoveMachine().Start(new RunningState(&player));
        }
        for (int i = 0; i < 10; ++i) Step(&player, c.held);
        EXPECT_NEAR(player.GetVelocity().y, c.vyAfter10, 1e-3f) << c.jump << " " << c.launchY << " " << c.held;
        EXPECT_EQ(player.GetMoveState(), c.jump ? kMoveJumping : kMoveRunning);
    }
    Tuning::GravityGlideCoeff = glide;
}

// A runner crossing the level end x: one step of level end, then running on;
// the end cannon stays offered only with the debug switch and a perfect run
// (every boss level run counts as one) or the always switch.
TEST_F(MoveStateTest, TheLevelEndDecidesTheEndCannonInOneStep) {
    AddTile(-100.0f, -1.0f, 100.0f, 0.0f);
    const struct {
        bool enable, always;
        int level;  // 19: a perfect run
        // False means the end cannon is still on offer. The always switch does nothing without the
        // enable switch, as the second case shows; with both on, even level 3 keeps the offer.
        bool runOver;
    } cases[] = {
        {false, false, 19, true}, {false, true, 19, true}, {true, false, 3, true},
        {true, false, 19, false}, {true, true, 3, false},
    };
    for (const auto& c : cases) {
        Tuning::CannonDebugEnable = c.enable;
        Tuning::CannonDebugAlways = c.always;
        Player player(0);
        Load(&player);
        SetCurrentLevelIndex(c.level);
        // Replaces the far end set by Load, so the run crosses it within the steps below.
        player.SetLevelEnd(1.0f, 0.0f);
        player.SetPosition(0.0f, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new RunningState(&player));
        std::vector<std::string> states;
        for (int i = 0; i < 30; ++i) {
            Step(&player, 0);
            const char* name = Is<LevelEndState>(Current(player))  ? "end"
                               : Is<RunningState>(Current(player)) ? "run"
                                                                   : "?";
            // A name is added only when it differs from the last one, so the list holds the order
            // of the states and not how long each lasted. Any other state adds a question mark and
            // breaks the comparison.
            if (states.empty() || states.back() != name) states.push_back(name);
            if (Is<LevelEndState>(Current(player))) {
                // The level end keeps the running id, so code that goes by the move id sees no
                // break in the run.
                EXPECT_EQ(player.GetMoveState(), kMoveRunning);
            }
        }
        EXPECT_EQ(states, (std::vector<std::string>{"run", "end", "run"})) << c.level;
        EXPECT_TRUE(player.pastLevelEnd);
        EXPECT_EQ(player.runOver, c.runOver) << c.enable << c.always << " level " << c.level;
        // The index goes back to 3 here because the next case calls Load before it sets its own
        // level.
        SetCurrentLevelIndex(3);
    }
}
