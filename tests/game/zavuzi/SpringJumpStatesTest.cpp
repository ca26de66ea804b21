// The spring and bounce jumps on a real runner: launch values and ids by
// type, the pad told of its use, the rumble, the beat references, the blended
// rise without collisions, the hand-over at the apex and chained bounces.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "game/zavuzi/GoombaJumpingState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/SuperJumpingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

// This is the step for the states and for the hand-made integration in the rise test; the blend
// duration expected there is one such step short of the apex.
constexpr float kStep = 1.0f / 60.0f;

// Notes the players told of a success.
class PadTemplate : public NotingTemplate {
public:
    PadTemplate() : NotingTemplate(30) {}
    // Only the player index is kept, so one use by player 0 reads as {0}, no use as {} and a
    // doubled report as {0, 0}.
    void OnSuccess(BeatInstance*, int player) override { successes.push_back(player); }
    std::vector<int> successes;
};

// Gives every test a runner at (10, 2) moving right at 9, with ten launch and gravity values
// replaced by known ones. The five velocities differ from one another and so do the five gravity
// scales, so a launch that reads the wrong value shows up.
class SpringJumpTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);
        GetGameBeatClock()->Start();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        // A pad in the slot, so that rumbles are queued.
        GetPlayerInputSlot(0).device = 0;
        SetKeyboardInputActive(false);
        // The tuning values are shared by the whole test program, so they are put aside here. The
        // index is the only link to TearDown: a value added here needs the same index there.
        m_saved[0] = Tuning::PlayerSuperJumpLowVelocityY;
        m_saved[1] = Tuning::PlayerSuperJumpHighVelocityY;
        m_saved[2] = Tuning::PlayerSuperJumpLongVelocityY;
        m_saved[3] = Tuning::PlayerGoombaJumpVelY;
        m_saved[4] = Tuning::PlayerGoombaSuperJumpVel;
        m_saved[5] = Tuning::GravitySuperJumpLow;
        m_saved[6] = Tuning::GravitySuperJumpHigh;
        m_saved[7] = Tuning::GravitySuperJumpLong;
        m_saved[8] = Tuning::GravityGoombaJump;
        m_saved[9] = Tuning::GravityGoombaSuperJump;
        Tuning::PlayerSuperJumpLowVelocityY = 31.0f;
        Tuning::PlayerSuperJumpHighVelocityY = 42.0f;
        Tuning::PlayerSuperJumpLongVelocityY = 37.0f;
        Tuning::PlayerGoombaJumpVelY = 26.0f;
        Tuning::PlayerGoombaSuperJumpVel = 45.0f;
        Tuning::GravitySuperJumpLow = 0.9f;
        Tuning::GravitySuperJumpHigh = 0.8f;
        Tuning::GravitySuperJumpLong = 0.6f;
        Tuning::GravityGoombaJump = 0.95f;
        Tuning::GravityGoombaSuperJump = 0.7f;
        LinkPlayer(&m_player);
        // Reset is given (0, 0), so the position and velocity the tests start from are set after
        // it.
        m_player.Reset(0.0f, 0.0f, kResetLevelLoad);
        GivePlayerBox(&m_player, kRunnerBox);
        m_player.SetLevelEnd(1000.0f, 0.0f);
        m_player.SetPosition(10.0f, 2.0f, 0.0f);
        m_player.SetVelocity(9.0f, 0.0f);
    }
    void TearDown() override {
        // The indices mirror those in SetUp; a swapped pair would leak a wrong tuning value into
        // later tests.
        Tuning::PlayerSuperJumpLowVelocityY = m_saved[0];
        Tuning::PlayerSuperJumpHighVelocityY = m_saved[1];
        Tuning::PlayerSuperJumpLongVelocityY = m_saved[2];
        Tuning::PlayerGoombaJumpVelY = m_saved[3];
        Tuning::PlayerGoombaSuperJumpVel = m_saved[4];
        Tuning::GravitySuperJumpLow = m_saved[5];
        Tuning::GravitySuperJumpHigh = m_saved[6];
        Tuning::GravitySuperJumpLong = m_saved[7];
        Tuning::GravityGoombaJump = m_saved[8];
        Tuning::GravityGoombaSuperJump = m_saved[9];
        GetGameBeatClock()->Stop();
        SetKeyboardInputActive(true);
        GetPlayerInputSlot(0) = PlayerInputSlot();
        PlayerFixture::TearDown();
    }
    BeatInstance* AddPad(float x, float y) {
        BeatSpawnRequest request;
        request.beatTemplate = &m_pad;
        request.x = x;
        request.y = y;
        // The fixture owns the beat and hands out a plain pointer. Growing the vector moves the
        // owners, not the beats, so earlier pointers stay valid.
        m_instances.emplace_back(m_pad.CreateInstance(0, request));
        return m_instances.back().get();
    }

    Player m_player{0};
    // Declared before m_instances, so the beats are destroyed first, while the template they were
    // created from still exists.
    PadTemplate m_pad;
    std::vector<std::unique_ptr<BeatInstance>> m_instances;
    float m_saved[10] = {};
};

// Runs each launch type through construction, Enter, one Update and Exit on the same runner,
// checking what Enter sets and what Exit takes back. Spring type 4 and bounce type 3 have no
// launch of their own: they keep move state 2 and get zero velocity and zero gravity.
TEST_F(SpringJumpTest, LaunchByTypeTellsThePadAndReleasesItsReference) {
    struct Case {
        bool spring;
        int type;
        int id;
        float vy;
        float scale;
        bool rumble;
    };
    const Case cases[] = {
        {true, 1, 5, 31.0f, 0.9f, true},  {true, 2, 6, 42.0f, 0.8f, true},     {true, 3, 7, 37.0f, 0.6f, true},
        {true, 4, 2, 0.0f, 0.0f, false},  {false, 1, 15, 26.0f, 0.95f, false}, {false, 2, 16, 45.0f, 0.7f, false},
        {false, 3, 2, 0.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.spring ? "spring " : "bounce ") << c.type);
        m_player.SetMoveState(2);
        // The runner starts out falling so that the launch is seen to replace the vertical
        // velocity: type 1 must give 31, not 31 - 3 = 28. The horizontal 9 has to survive.
        m_player.SetVelocity(9.0f, -3.0f);
        m_pad.successes.clear();
        GetPlayerInputSlot(0).rumbleCount = 0;
        BeatInstance* pad = AddPad(10.0f, 2.0f);
        // Counted before the state exists, so that the checks below depend on the change alone.
        // The constructor adds one reference and Enter gives it back.
        const int references = pad->GetReferenceCount();
        std::unique_ptr<PlayerMoveState> state;
        if (c.spring) {
            state.reset(new SuperJumpingState(&m_player, c.type, pad));
        } else {
            state.reset(new GoombaJumpingState(&m_player, c.type, pad));
        }
        EXPECT_EQ(pad->GetReferenceCount(), references + 1);
        EXPECT_TRUE(state->Enter());
        EXPECT_EQ(pad->GetReferenceCount(), references);
        EXPECT_EQ(m_player.GetMoveState(), c.id);
        EXPECT_FLOAT_EQ(m_player.GetVelocity().x, 9.0f);
        EXPECT_FLOAT_EQ(m_player.GetVelocity().y, c.vy);
        EXPECT_FLOAT_EQ(m_player.GetGravityScale(), c.scale);
        // Only a spring reports its use to the pad; a bounce leaves the list empty.
        EXPECT_EQ(m_pad.successes, c.spring ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(GetPlayerInputSlot(0).rumbleCount, c.rumble ? 1 : 0);
        // An untyped launch has no gravity: no blend, nothing not a number.
        state->Update(kStep);
        EXPECT_TRUE(std::isfinite(m_player.GetPosition2D().y));

        // Both a spring and a bounce are set again so that Exit has something to clear. The spring
        // state must clear the spring fields, the bounce state the bounce.
        m_player.springType = 2;
        m_player.springInstance = pad;
        m_player.SetBounce(1, pad);
        state->Exit();
        EXPECT_FLOAT_EQ(m_player.GetGravityScale(), 1.0f);
        if (c.spring) {
            EXPECT_EQ(m_player.springType, 0);
            EXPECT_EQ(m_player.springInstance, nullptr);
        } else {
            EXPECT_EQ(m_player.GetBounceType(), 0);
            EXPECT_EQ(m_player.GetBounceInstance(), nullptr);
        }
    }
}

// Integrates the launched arc by hand next to the state and compares heights at every step of the
// blend, then lets the runner go on alone.
TEST_F(SpringJumpTest, SuperJumpRisesAlongTheBlendThenFliesOn) {
    BeatInstance* pad = AddPad(10.05f, 2.0f);
    SuperJumpingState state(&m_player, 2, pad);
    ASSERT_TRUE(state.Enter());
    const float g = Tuning::GravityNormal;
    // Gravity is negative, so -42 / (g * 0.8) is the time until the launch velocity is used up.
    // With g at -60, say, that is 42 / 48 = 0.875 s, and the blend stops one step earlier.
    EXPECT_FLOAT_EQ(state.GetBlend().timer.GetDuration(), -42.0f / (g * 0.8f) - kStep);

    // The pad is under the runner: the rise is the launched arc, placed
    // step by step even through a tile in its way.
    const PhysicsBox box{10.5f, 3.0f, 2.0f, 0.2f};
    // The box is a centre and half sizes, so the tile covers x 8.5 to 12.5 and y 2.8 to 3.2,
    // across the path up from (10, 2).
    PhysicsUserData tile{kPhysicsLevelTile, nullptr};
    m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &tile);
    b2Vec2 position(10.0f, 2.0f);
    b2Vec2 velocity(9.0f, 42.0f);
    int steps = 0;
    while (state.GetBlend().IsRunning()) {
        m_player.BeginStep();
        state.Update(kStep);
        // The position moves with the old velocity before gravity is added, so the first step ends
        // at y = 2 + 42 / 60 = 2.7. Swapping the two lines would lower the arc and fail the
        // comparison.
        position += kStep * velocity;
        velocity.y += 0.8f * g * kStep;
        EXPECT_NEAR(m_player.GetPosition2D().y, position.y, 1e-3f);
        EXPECT_EQ(state.Next(), nullptr);
        // A blend that never ends fails here instead of hanging the test.
        ASSERT_LT(++steps, 200);
    }
    // 3.2 is the top of the tile, so the runner has passed through it.
    EXPECT_GT(m_player.GetPosition2D().y, 3.2f);
    // Past the apex the runner keeps the velocity it integrated itself and falls.
    const float vy = m_player.GetVelocity().y;
    EXPECT_NEAR(vy, velocity.y, 1e-3f);
    // The blend ends within a step of the apex, so what is left of the upward velocity is less
    // than one step of gravity takes away.
    EXPECT_LT(vy, 0.8f * -g * kStep);
    m_player.BeginStep();
    state.Update(kStep);
    EXPECT_LT(m_player.GetVelocity().y, vy);
}

TEST_F(SpringJumpTest, BounceHandsOverTheIdealVelocityAndChainsAfterIt) {
    // Behind the bounce beat: the ideal arc differs from the launched one.
    BeatInstance* beat = AddPad(11.0f, 2.0f);
    GoombaJumpingState state(&m_player, 1, beat);
    ASSERT_TRUE(state.Enter());
    BeatInstance* next = AddPad(20.0f, 2.0f);
    int steps = 0;
    b2Vec2 apex(0.0f, 0.0f);
    while (!state.IsHandedOver()) {
        m_player.BeginStep();
        // A bounce met on the way up is not taken before the apex.
        m_player.SetBounce(2, next);
        EXPECT_EQ(state.Next(), nullptr);
        // Read before Update, because the update that hands over is the one that takes this
        // velocity; the same goes for the position kept as the apex.
        const b2Vec2 ideal = state.GetBlend().idealVelocity;
        apex = m_player.GetPosition2D();
        state.Update(kStep);
        if (state.IsHandedOver()) {
            // Taken over, then one step of the bounce's gravity.
            EXPECT_FLOAT_EQ(m_player.GetVelocity().x, ideal.x);
            // 0.95 is the gravity scale of a type 1 bounce from SetUp.
            EXPECT_NEAR(m_player.GetVelocity().y, ideal.y + 0.95f * Tuning::GravityNormal * kStep, 1e-4f);
        }
        ASSERT_LT(++steps, 200);
    }
    // The blend ended on the ideal arc, one step short of its apex.
    EXPECT_FLOAT_EQ(apex.x, state.GetBlend().idealPosition.x);
    EXPECT_FLOAT_EQ(apex.y, state.GetBlend().idealPosition.y);

    // The same bounce that was refused on the way up is now accepted, since the hand-over has
    // happened.
    m_player.BeginStep();
    m_player.SetBounce(2, next);
    // Next returns a new state that the caller owns; here no machine takes it, so the test holds
    // it.
    std::unique_ptr<StateMachineState> chained(state.Next());
    ASSERT_NE(chained, nullptr);
    EXPECT_EQ(typeid(*chained), typeid(GoombaJumpingState));
    ASSERT_TRUE(chained->Enter());
    // Move state 16 and velocity 45 belong to bounce type 2, so the chained state took the type
    // from the new bounce.
    EXPECT_EQ(m_player.GetMoveState(), 16);
    EXPECT_FLOAT_EQ(m_player.GetVelocity().y, 45.0f);
}

}  // namespace
