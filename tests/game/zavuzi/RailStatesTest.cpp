// The rail states on a real Box2D world: getting on from a run or a jump
// (also a spring's or a bounce's), the animation by the rail's slope,
// the drop refused over ground just ahead, the pull-up's short-hold jump,
// hanging on past a rail's end, the 1.6 offsets between running and hanging
// heights, and the rail rumble stopped by the states that end a ride.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GoombaJumpingState.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailDroppingState.h"
#include "game/zavuzi/RailFeedback.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailPullingUpState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/SuperJumpingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

class RailStateTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        ResetRailRumble();
    }
    void TearDown() override {
        ResetRailRumble();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        PlayerFixture::TearDown();
    }
    void AddTile(float x0, float y0, float x1, float y1) {
        const PhysicsBox box{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, (x1 - x0) * 0.5f, (y1 - y0) * 0.5f};
        m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &m_tileData);
    }
    void AddRail(b2Vec2 from, b2Vec2 to) {
        m_rails.push_back(std::make_unique<PathSpline>(MakeSpline({from, to})));
        m_physics->CreateSplineChain(m_rails.back().get(), &m_railData);
    }
    void Load(Player* player) {
        LinkPlayer(player);
        player->Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        player->SetLevelEnd(10000.0f, 0.0f);
    }
    // One fixed step with the buttons held (pressed when newly held), then the after-step probes.
    static void Step(Player* player, uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot.pressed = held & ~slot.held;
        slot.released = slot.held & ~held;
        slot.held = held;
        player->BeginStep();
        player->UpdateStates(kStep);
        player->ProbeAfterStep();
    }
    template <typename T>
    static bool Is(StateMachineState* state) {
        return state != nullptr && typeid(*state) == typeid(T);
    }
    static StateMachineState* Current(Player& player) { return player.GetMoveMachine().GetCurrent(); }

    PhysicsUserData m_tileData{kPhysicsLevelTile, nullptr};
    int m_railTag = 0;
    PhysicsUserData m_railData{kPhysicsRail, &m_railTag};
    std::vector<std::unique_ptr<PathSpline>> m_rails;
};

}  // namespace

// A run onto a rail's top grinds it; a jump that rises to a rail above hangs from it. Both start
// the slot's rail rumble.
TEST_F(RailStateTest, RunsAndJumpsGetOntoTheRail) {
    {
        AddTile(-50.0f, -1.0f, 5.0f, 0.0f);
        AddRail(b2Vec2(5.0f, 0.0f), b2Vec2(60.0f, 0.0f));
        Player player(0);
        Load(&player);
        player.SetPosition(3.0f, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new RunningState(&player));
        for (int i = 0; i < 30 && !Is<RailRunningState>(Current(player)); ++i) Step(&player, 0);
        EXPECT_TRUE(Is<RailRunningState>(Current(player)));
        EXPECT_EQ(player.GetMoveState(), kMoveRailRunning);
        EXPECT_TRUE(IsRailRumbleOn(0));
        EXPECT_NEAR(player.GetPosition().y, 0.0f, 0.05f) << "on top of the rail";
    }
    DestroyPhysicsWorld();
    m_physics = CreatePhysicsWorld();
    ResetRailRumble();
    {
        AddTile(-50.0f, -1.0f, 60.0f, 0.0f);
        AddRail(b2Vec2(0.0f, 2.6f), b2Vec2(60.0f, 2.6f));  // a unit over the jump's top
        Player player(0);
        Load(&player);
        player.SetPosition(3.0f, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new JumpingState(&player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY));
        for (int i = 0; i < 90 && !Is<RailHangingState>(Current(player)); ++i) Step(&player, kInputJump);
        EXPECT_TRUE(Is<RailHangingState>(Current(player)));
        EXPECT_EQ(player.GetMoveState(), kMoveRailHanging);
        EXPECT_TRUE(IsRailRumbleOn(0));
        EXPECT_TRUE(player.railSound);
    }
}

// Down on a rail drops below it, unless something solid lies from half a unit over the feet to one
// unit ahead and half a unit under them.
TEST_F(RailStateTest, TheDropIsRefusedOverSolidGroundJustAhead) {
    const struct {
        const char* name;
        bool ground;  // a tile top 0.2 under the rail from 0.6 ahead
        bool drops;
    } cases[] = {{"clear", false, true}, {"ground ahead", true, false}};
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        AddRail(b2Vec2(0.0f, 2.0f), b2Vec2(60.0f, 2.0f));
        if (c.ground) AddTile(5.6f, -1.0f, 40.0f, 1.8f);
        Player player(0);
        Load(&player);
        player.SetPosition(5.0f, 2.0f, 0.0f);
        player.GetMoveMachine().Start(new RailRunningState(&player));
        Step(&player, kInputSlide);
        Step(&player, kInputSlide);
        EXPECT_EQ(Is<RailDroppingState>(Current(player)), c.drops) << c.name;
        EXPECT_EQ(Is<RailRunningState>(Current(player)), !c.drops) << c.name;
        EXPECT_EQ(player.railOffsetPending, c.drops) << c.name;
    }
}

// The pull-up from below ends in a jump when jump is held at its end for at most three of its steps,
// else on top of the rail; the rumble goes on either way.
TEST_F(RailStateTest, APullUpEndsInAJumpOnlyForAShortHold) {
    const float bpm = Tuning::TimingLevelBpm;
    const float beats = Tuning::RailBeatsToPullUp;
    Tuning::TimingLevelBpm = 160.0f;
    Tuning::RailBeatsToPullUp = 0.25f;  // 0.667 s
    const struct {
        int heldSteps;  // jump held over the pull-up's last steps
        bool jumps;
    } cases[] = {{0, false}, {1, true}, {2, true}, {5, false}, {40, false}};
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        ResetRailRumble();
        AddRail(b2Vec2(0.0f, 2.0f), b2Vec2(60.0f, 2.0f));
        Player player(0);
        Load(&player);
        player.SetPosition(5.0f, 2.0f, 0.0f);
        StartRailFeedback(0);
        player.GetMoveMachine().Start(new RailPullingUpState(&player));
        const auto* pull = static_cast<RailPullingUpState*>(Current(player));
        EXPECT_NEAR(pull->GetTimer().GetDuration(), 0.6666667f, 1e-5f);
        int steps = 0;
        while (Is<RailPullingUpState>(Current(player)) && steps < 100) {
            // The timer runs out on the step that starts with a step or less left; the step after it
            // only hands over.
            const float left = static_cast<RailPullingUpState*>(Current(player))->GetTimer().GetRemaining();
            const bool held = left > 0.0f && left <= c.heldSteps * kStep + 1e-4f;
            Step(&player, held ? static_cast<uint32_t>(kInputJump) : 0u);
            ++steps;
        }
        EXPECT_EQ(Is<JumpingState>(Current(player)), c.jumps) << c.heldSteps;
        EXPECT_EQ(Is<RailRunningState>(Current(player)), !c.jumps) << c.heldSteps;
        EXPECT_TRUE(IsRailRumbleOn(0)) << c.heldSteps;
    }
    Tuning::TimingLevelBpm = bpm;
    Tuning::RailBeatsToPullUp = beats;
}

// A rail that ends under a hanging runner: it hangs on while at most two steps have gone without the
// rail, then lets go downwards at half the run speed, and the running state puts it 1.6 lower and
// ends the rumble.
TEST_F(RailStateTest, AHangingRunnerHoldsOnTwoStepsPastTheRailsEnd) {
    AddRail(b2Vec2(0.0f, 4.0f), b2Vec2(8.0f, 4.0f));
    Player player(0);
    Load(&player);
    player.SetPosition(5.0f, 4.0f, 0.0f);
    player.railOffsetPending = true;  // already at the hanging height
    player.GetMoveMachine().Start(new RailHangingState(&player));
    ASSERT_NEAR(player.GetPosition().y, 4.0f, 1e-5f);
    ASSERT_TRUE(IsRailRumbleOn(0));
    std::vector<int> countsWhileHanging;
    float y = 0.0f;
    for (int i = 0; i < 60 && Is<RailHangingState>(Current(player)); ++i) {
        const int without = player.GetStepsWithoutRailContact();
        y = player.GetPosition().y;
        Step(&player, 0);
        if (without > 0) countsWhileHanging.push_back(without);
    }
    ASSERT_TRUE(Is<RunningState>(Current(player)));
    // The counts its decisions read: 1 and 2 hold on, 3 lets go; the step with 4 only hands over.
    EXPECT_EQ(countsWhileHanging, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(player.railOffsetPending);
    EXPECT_LE(player.GetVelocity().y, -0.5f * MoveRunSpeed());
    EXPECT_LT(player.GetPosition().y, y - 1.6f + 1e-3f);
    EXPECT_FALSE(IsRailRumbleOn(0));
}

// Hanging is 1.6 above the running height: the hanging state lifts a runner unless the drop from on
// top already put it there, and the running state lowers one that leaves a rail from below.
TEST_F(RailStateTest, TheHangingHeightIsOneSixAboveTheRun) {
    const struct {
        const char* name;
        bool running;  // which state is entered
        bool pending;
        float dy;
    } cases[] = {
        {"hang from a jump", false, false, 1.6f},
        {"hang after the drop", false, true, 0.0f},
        {"run after hanging", true, true, -1.6f},
        {"plain run", true, false, 0.0f},
    };
    for (const auto& c : cases) {
        Player player(0);
        Load(&player);
        player.SetPosition(5.0f, 3.0f, 0.0f);
        player.SetPreviousPosition2D(4.5f, 3.0f);
        player.railOffsetPending = c.pending;
        if (c.running) {
            player.GetMoveMachine().Start(new RunningState(&player));
        } else {
            player.GetMoveMachine().Start(new RailHangingState(&player));
        }
        EXPECT_NEAR(player.GetPosition().y, 3.0f + c.dy, 1e-5f) << c.name;
        if (c.running) {
            EXPECT_NEAR(player.GetPreviousPosition2D().y, 3.0f + c.dy, 1e-5f) << c.name;
        }
        EXPECT_FALSE(player.railOffsetPending) << c.name;
    }
}

// The states that end a ride stop the slot's rumble: an interrupt in any rail state, a jump off the
// top; the drop from on top and the pull-up keep it.
TEST_F(RailStateTest, TheRumbleEndsWithTheRide) {
    const struct {
        const char* name;
        int state;  // 0 running, 1 hanging, 2 pulling up, 3 dropping
        bool hit;
        uint32_t held;
        bool rumbles;
    } cases[] = {
        {"hit while grinding", 0, true, 0, false},         {"hit while hanging", 1, true, 0, false},
        {"hit while pulling up", 2, true, 0, false},       {"hit while dropping", 3, true, 0, false},
        {"jump off the top", 0, false, kInputJump, false}, {"drop from the top", 0, false, kInputSlide, true},
        {"pull up from below", 1, false, kInputUp, true},
    };
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        ResetRailRumble();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        AddRail(b2Vec2(0.0f, 2.0f), b2Vec2(60.0f, 2.0f));
        Player player(0);
        Load(&player);
        player.SetPosition(5.0f, 2.0f, 0.0f);
        player.railOffsetPending = true;
        StartRailFeedback(0);
        StateMachineState* first = nullptr;
        switch (c.state) {
            case 0:
                first = new RailRunningState(&player);
                break;
            case 1:
                first = new RailHangingState(&player);
                break;
            case 2:
                first = new RailPullingUpState(&player);
                break;
            default:
                first = new RailDroppingState(&player);
                break;
        }
        player.GetMoveMachine().Start(first);
        Step(&player, 0);  // on the rail
        if (c.hit) player.SetHit(true);
        Step(&player, c.held);
        Step(&player, c.held);
        EXPECT_NE(Current(player), first) << c.name << ": the state was left";
        EXPECT_EQ(IsRailRumbleOn(0), c.rumbles) << c.name;
    }
}

// A jump that lands on a rail grinds it, also one that rose through it holding jump, unless jump was
// pressed for at most three steps on landing, which jumps again.
TEST_F(RailStateTest, AJumpThatLandsOnARailGrindsIt) {
    enum Hold { kNever, kThroughout, kNearTheRail };  // near: from 0.4 above the rail on
    const struct {
        const char* name;
        float startY;   // the jump's start; the rail is at y 1.2
        float launchY;  // 0: dropped from the start height
        Hold hold;
        const std::type_info& ends;
    } cases[] = {
        {"rises through it holding jump", 0.0f, Tuning::PlayerJumpVelocityY, kThroughout, typeid(RailRunningState)},
        {"falls onto it", 2.2f, 0.0f, kNever, typeid(RailRunningState)},
        {"falls onto it holding jump", 2.2f, 0.0f, kThroughout, typeid(RailRunningState)},
        {"falls onto it pressing jump", 2.2f, 0.0f, kNearTheRail, typeid(JumpingState)},
    };
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        ResetRailRumble();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        AddTile(-50.0f, -1.0f, 60.0f, 0.0f);
        AddRail(b2Vec2(0.0f, 1.2f), b2Vec2(60.0f, 1.2f));
        Player player(0);
        Load(&player);
        player.SetPosition(3.0f, c.startY, 0.0f);
        player.GetMoveMachine().Start(new JumpingState(&player, MoveRunSpeed(), c.launchY));
        const StateMachineState* jump = Current(player);
        bool holding = c.hold == kThroughout;
        for (int i = 0; i < 90 && Current(player) == jump; ++i) {
            if (c.hold == kNearTheRail && player.GetPosition().y < 1.2f + 0.4f) holding = true;
            Step(&player, holding ? static_cast<uint32_t>(kInputJump) : 0u);
        }
        StateMachineState* state = Current(player);
        ASSERT_NE(state, nullptr) << c.name;
        EXPECT_EQ(typeid(*state), c.ends) << c.name << ": " << typeid(*state).name();
        if (c.ends == typeid(JumpingState)) {
            EXPECT_GT(player.GetVelocity().y, 0.0f) << c.name << ": a new jump";
        } else {
            EXPECT_NEAR(player.GetPosition().y, 1.2f, 0.05f) << c.name << ": on top";
            EXPECT_TRUE(IsRailRumbleOn(0)) << c.name;
        }
    }
}

// Over a rail that climbs, runs level and comes down again, grinding on top and hanging below both
// change the runner's animation whenever the rail's slope under it changes.
TEST_F(RailStateTest, TheAnimationFollowsTheRailsSlope) {
    const struct {
        bool hanging;
        int up, level, down;  // the animation sets for slopes 1, 0, -1
    } cases[] = {
        {false, kAnimRailGrindUp, kAnimRailGrind, kAnimRailGrindDown},
        {true, kAnimRailHangUp, kAnimRailHang, kAnimRailHangDown},
    };
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        ResetRailRumble();
        AddRail(b2Vec2(0.0f, 0.0f), b2Vec2(6.0f, 0.0f));
        AddRail(b2Vec2(6.0f, 0.0f), b2Vec2(14.0f, 3.0f));
        AddRail(b2Vec2(14.0f, 3.0f), b2Vec2(20.0f, 3.0f));
        AddRail(b2Vec2(20.0f, 3.0f), b2Vec2(28.0f, 0.0f));
        AddRail(b2Vec2(28.0f, 0.0f), b2Vec2(50.0f, 0.0f));
        Player player(0);
        Load(&player);
        player.SetPosition(2.0f, 0.0f, 0.0f);
        player.railOffsetPending = true;
        if (c.hanging) {
            player.GetMoveMachine().Start(new RailHangingState(&player));
        } else {
            player.GetMoveMachine().Start(new RailRunningState(&player));
        }
        const int rideId = c.hanging ? kMoveRailHanging : kMoveRailRunning;
        std::vector<int> sets;
        for (int i = 0; i < 200 && player.GetPosition().x < 32.0f; ++i) {
            Step(&player, 0);
            ASSERT_EQ(player.GetMoveState(), rideId) << "x " << player.GetPosition().x;
            const int slope = player.GetRailSlope();
            const int expected = slope > 0 ? c.up : (slope < 0 ? c.down : c.level);
            ASSERT_EQ(player.GetAnimationId(), expected) << "x " << player.GetPosition().x << " slope " << slope;
            if (sets.empty() || sets.back() != expected) sets.push_back(expected);
        }
        // Level, the climb, level, the descent, level: each stretch its own animation.
        EXPECT_GE(sets.size(), 5u) << (c.hanging ? "hanging" : "grinding");
        EXPECT_NE(std::find(sets.begin(), sets.end(), c.up), sets.end());
        EXPECT_NE(std::find(sets.begin(), sets.end(), c.down), sets.end());
    }
}

// A spring's super jump and a bounce also look for a rail above the runner near the top of their
// rise: one within reach there is taken to hang from, one out of reach leaves the jump going.
TEST_F(RailStateTest, SpringAndBounceJumpsHangFromARailOverTheirTop) {
    const struct {
        const char* name;
        bool bounce;
        float above;  // the rail over the top of the rise
        bool hangs;
    } cases[] = {
        {"super jump", false, 1.0f, true},
        {"super jump, rail out of reach", false, 2.5f, false},
        {"bounce", true, 1.0f, true},
        {"bounce, rail out of reach", true, 2.5f, false},
    };
    CreateGameBeatClock();
    GetGameBeatClock()->SetTempo(160.0f, 4.0f);
    GetGameBeatClock()->Start();
    for (const auto& c : cases) {
        // The rise alone first, for its top; then again under a rail over it.
        b2Vec2 top(0.0f, 0.0f);
        for (bool withRail : {false, true}) {
            DestroyPhysicsWorld();
            m_physics = CreatePhysicsWorld();
            ResetRailRumble();
            if (withRail) AddRail(b2Vec2(top.x - 20.0f, top.y + c.above), b2Vec2(top.x + 20.0f, top.y + c.above));
            BeatSet beats;
            BeatInstance* pad = beats.AddWithoutBody(c.bounce ? 27 : 24, 10.0f, 0.0f);
            Player player(0);
            Load(&player);
            player.SetPosition(10.0f, 0.0f, 0.0f);
            player.SetVelocity(MoveRunSpeed(), 0.0f);
            if (c.bounce) {
                player.GetMoveMachine().Start(new GoombaJumpingState(&player, 1, pad));
            } else {
                player.GetMoveMachine().Start(new SuperJumpingState(&player, 1, pad));
            }
            const StateMachineState* jump = Current(player);
            float highest = -1e9f;
            for (int i = 0; i < 600 && Current(player) == jump && player.GetVelocity().y > -5.0f; ++i) {
                Step(&player, 0);
                if (!withRail && player.GetPosition().y > highest) {
                    highest = player.GetPosition().y;
                    top = player.GetPosition2D();
                }
            }
            if (!withRail) continue;
            EXPECT_EQ(Is<RailHangingState>(Current(player)), c.hangs) << c.name;
            EXPECT_EQ(Current(player) == jump, !c.hangs) << c.name;
            if (c.hangs) {
                EXPECT_NEAR(player.GetPosition().y, top.y + c.above, 1e-3f) << c.name << ": at the rail";
            }
        }
    }
    GetGameBeatClock()->Stop();
}
