// The act machine: which act follows which (gates by the intros seen, the
// move state, a ceiling, the jumping and hit flags, the kick timer), how
// long kicks last and what they hand over, the player body of a block and
// the contact codes the acts give, and the run statistics of the acts.

#include <box2d/b2_body.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/zavuzi/BlockingActState.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/KickingActState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/SlideKickingActState.h"
#include "game/zavuzi/SlidingActState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;
constexpr float kBeat = 0.5f;  // the tests' clock runs at 120 BPM

// Intro flags: the bits of the abilities they unlock.
constexpr int kSlide = 1;       // world 0 level 4
constexpr int kSlideJump = 2;   // world 1 level 3
constexpr int kKick = 4;        // world 0 level 9
constexpr int kBlock = 8;       // world 0 level 16
constexpr int kSlideKick = 16;  // world 1 level 8
constexpr int kAll = 31;

constexpr uint32_t kDown = kInputSlide;
constexpr uint32_t kKickBit = kInputKick;
constexpr uint32_t kBlockBit = kInputBlock;

constexpr int kStay = -1;

// The run set and the sets the acts choose on the ground (slide, kick, block,
// slide-kick), each one entry with the box, so that every act has a live hit box.
inline void GiveActSets(Player* player, const PhysicsRect& box) {
    GivePlayerBox(player, box);
    CharacterAnimator& animator = player->GetAnimator();
    const b2Vec2 centre((box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f);
    for (int set : {6, 7, 11, 14}) animator.AddEntryWithBox(set, "Act", 1.0f, true, box, centre);
    animator.NormaliseWeights();
    animator.Play(1, 0);
}

void SetIntros(int flags) {
    SaveGame::SetIntroSeen(0, 4, (flags & kSlide) != 0);
    SaveGame::SetIntroSeen(1, 3, (flags & kSlideJump) != 0);
    SaveGame::SetIntroSeen(0, 9, (flags & kKick) != 0);
    SaveGame::SetIntroSeen(0, 16, (flags & kBlock) != 0);
    SaveGame::SetIntroSeen(1, 8, (flags & kSlideKick) != 0);
}

// The act id a state shows once entered; kStay for none.
int ActOf(const StateMachineState* state) {
    if (state == nullptr) return kStay;
    if (dynamic_cast<const IdleActState*>(state) != nullptr) return kActStateIdle;
    if (dynamic_cast<const SlidingActState*>(state) != nullptr) return kActStateSliding;
    if (dynamic_cast<const KickingActState*>(state) != nullptr) return kActStateKicking;
    if (dynamic_cast<const BlockingActState*>(state) != nullptr) return kActStateBlocking;
    if (dynamic_cast<const SlideKickingActState*>(state) != nullptr) return kActStateSlideKicking;
    return -2;
}

// The timer of a kick of either kind; null for the other acts.
const CountdownTimer* KickTimer(const StateMachineState* state) {
    if (const auto* kick = dynamic_cast<const KickingActState*>(state)) return &kick->GetTimer();
    if (const auto* slideKick = dynamic_cast<const SlideKickingActState*>(state)) return &slideKick->GetTimer();
    return nullptr;
}

PlayerActState* MakeAct(Player* player, int act, float duration) {
    switch (act) {
        case kActStateSliding:
            return new SlidingActState(player);
        case kActStateKicking:
            return new KickingActState(player, duration);
        case kActStateBlocking:
            return new BlockingActState(player);
        case kActStateSlideKicking:
            return new SlideKickingActState(player, duration);
        default:
            return new IdleActState(player);
    }
}

class ActStatesTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        GetGameBeatClock()->ChangeTempo(120.0f, 4.0f);
        m_slot = GetPlayerInputSlot(0);
    }
    void TearDown() override {
        GetPlayerInputSlot(0) = m_slot;
        GetGameBeatClock()->ChangeTempo(160.0f, 4.0f);
        PlayerFixture::TearDown();
    }

    // One step's buttons of slot 0: pressed is what went down since the last call.
    void SetButtons(uint32_t held) {
        PlayerInputSlot& slot = GetPlayerInputSlot(0);
        slot.pressed = held & ~slot.held;
        slot.held = held;
    }
    void SetButtons(uint32_t pressed, uint32_t held) {
        GetPlayerInputSlot(0).pressed = pressed;
        GetPlayerInputSlot(0).held = held;
    }

    PlayerInputSlot m_slot;
};

}  // namespace

TEST_F(ActStatesTest, NextActByButtonsIntrosMoveStateCeilingAndFlags) {
    constexpr int kNoCeiling = 0;
    constexpr int kCeiling = 1;
    struct Case {
        const char* name;
        int act;
        uint32_t pressed, held;
        int intros;
        int move;
        int ceiling;
        bool jumping, hit, grounded;
        float remaining;  // kicks: the time left when Next runs
        int next;         // an act id or kStay
        float duration;   // a new kick's: 0 for one beat
    } cases[] = {
        // Idle: the gates and the moves that keep it.
        {"idle slides", kActStateIdle, 0, kDown, kSlide, 2, kNoCeiling, false, false, true, 0, kActStateSliding, 0},
        {"idle slide locked", kActStateIdle, 0, kDown, kAll - kSlide, 2, 0, false, false, true, 0, kStay, 0},
        {"idle slide while jumping locked", kActStateIdle, 0, kDown, kSlide, 4, 0, true, false, false, 0, kStay, 0},
        {"idle slides while jumping", kActStateIdle, 0, kDown, kSlide | kSlideJump, 4, 0, true, false, false, 0,
         kActStateSliding, 0},
        {"idle jump gate falls to the kick", kActStateIdle, kKickBit, kDown | kKickBit, kSlide | kKick, 4, 0, true,
         false, false, 0, kActStateKicking, 0},
        {"idle kicks", kActStateIdle, kKickBit, kKickBit, kKick, 2, 0, false, false, true, 0, kActStateKicking, 0},
        {"idle kick locked", kActStateIdle, kKickBit, kKickBit, kAll - kKick, 2, 0, false, false, true, 0, kStay, 0},
        {"idle kick needs a press", kActStateIdle, 0, kKickBit, kAll, 2, 0, false, false, true, 0, kStay, 0},
        {"idle blocks", kActStateIdle, 0, kBlockBit, kBlock, 2, 0, false, false, true, 0, kActStateBlocking, 0},
        {"idle block locked", kActStateIdle, 0, kBlockBit, kAll - kBlock, 2, 0, false, false, true, 0, kStay, 0},
        {"idle blocks on a rail", kActStateIdle, 0, kBlockBit, kAll, 8, 0, false, false, true, 0, kActStateBlocking, 0},
        {"idle neither slides nor kicks on a rail", kActStateIdle, kKickBit, kDown | kKickBit, kAll, 8, 0, false, false,
         true, 0, kStay, 0},
        {"idle while dancing", kActStateIdle, kKickBit, kBlockBit | kKickBit, kAll, 18, 0, false, false, true, 0, kStay,
         0},
        {"idle while running in", kActStateIdle, 0, kDown, kAll, 0, 0, false, false, true, 0, kStay, 0},
        {"idle while the cannon puppet", kActStateIdle, 0, kBlockBit, kAll, 23, 0, false, false, true, 0, kStay, 0},
        {"idle acts beyond the known moves", kActStateIdle, 0, kDown, kAll, 30, 0, false, false, true, 0,
         kActStateSliding, 0},

        // Sliding.
        {"slide goes on", kActStateSliding, 0, kDown, kSlide, 2, kNoCeiling, false, false, true, 0, kStay, 0},
        {"slide ends", kActStateSliding, 0, 0, kAll, 2, kNoCeiling, false, false, true, 0, kActStateIdle, 0},
        {"slide stands up into a kick", kActStateSliding, kKickBit, kKickBit, kAll, 2, 0, false, false, true, 0,
         kActStateKicking, 0},
        {"slide released, kick locked", kActStateSliding, kKickBit, kKickBit, kSlide, 2, 0, false, false, true, 0,
         kActStateIdle, 0},
        {"slide kicks into a slide-kick", kActStateSliding, kKickBit, kDown | kKickBit, kAll, 2, 0, false, false, true,
         0, kActStateSlideKicking, 0},
        {"slide kicks plainly before the slide-kick", kActStateSliding, kKickBit, kDown | kKickBit, kAll - kSlideKick,
         2, 0, false, false, true, 0, kActStateKicking, 0},
        {"slide under a ceiling cannot kick plainly", kActStateSliding, kKickBit, kDown | kKickBit, kAll - kSlideKick,
         2, kCeiling, false, false, true, 0, kStay, 0},
        {"slide under a ceiling slide-kicks", kActStateSliding, kKickBit, kKickBit, kAll, 2, kCeiling, false, false,
         true, 0, kActStateSlideKicking, 0},
        {"slide under a ceiling goes on released", kActStateSliding, 0, 0, kAll, 2, kCeiling, false, false, true, 0,
         kStay, 0},
        {"slide in the air ends", kActStateSliding, 0, kDown, kAll - kSlideJump, 4, 0, true, false, false, 0,
         kActStateIdle, 0},
        {"slide in the air goes on", kActStateSliding, 0, kDown, kAll, 4, 0, true, false, false, 0, kStay, 0},
        {"slide hit", kActStateSliding, 0, kDown, kAll, 2, kNoCeiling, false, true, true, 0, kActStateIdle, 0},
        {"slide hit under a ceiling", kActStateSliding, 0, kDown, kAll, 2, kCeiling, false, true, true, 0, kStay, 0},
        {"slide cut by a rail", kActStateSliding, 0, kDown, kAll, 8, kNoCeiling, false, false, true, 0, kActStateIdle,
         0},
        {"slide cut by a rail under a ceiling", kActStateSliding, 0, kDown, kAll, 8, kCeiling, false, false, true, 0,
         kActStateIdle, 0},
        {"slide looping under a ceiling", kActStateSliding, 0, kDown, kAll, 17, kCeiling, false, false, true, 0, kStay,
         0},
        {"slide looping", kActStateSliding, 0, kDown, kAll, 17, kNoCeiling, false, false, true, 0, kActStateIdle, 0},

        // Kicking: the timer running and run out.
        {"kick goes on", kActStateKicking, 0, 0, kAll, 2, 0, false, false, true, 0.2f, kStay, 0},
        {"kick drops into a slide-kick", kActStateKicking, 0, kDown, kAll, 2, 0, false, false, true, 0.2f,
         kActStateSlideKicking, 0.2f},
        {"kick with down before the slide-kick", kActStateKicking, 0, kDown, kAll - kSlideKick, 2, 0, false, false,
         true, 0.2f, kStay, 0},
        {"kick with down before the slide", kActStateKicking, 0, kDown, kAll - kSlide, 2, 0, false, false, true, 0.2f,
         kStay, 0},
        {"kick pressed while running", kActStateKicking, kKickBit, kKickBit, kAll, 2, 0, false, false, true, 0.2f,
         kStay, 0},
        {"kick chained as it runs out", kActStateKicking, kKickBit, kKickBit, 0, 2, 0, false, false, true, 0.0f,
         kActStateKicking, 0},
        {"kick ends into a block", kActStateKicking, 0, kBlockBit, kBlock, 2, 0, false, false, true, 0.0f,
         kActStateBlocking, 0},
        {"kick ends, block locked", kActStateKicking, 0, kBlockBit, kAll - kBlock, 2, 0, false, false, true, 0.0f,
         kActStateIdle, 0},
        {"kick ends", kActStateKicking, 0, kDown, kAll, 2, 0, false, false, true, 0.0f, kActStateIdle, 0},
        {"kick cut by a rail", kActStateKicking, 0, 0, kAll, 8, 0, false, false, true, 0.2f, kActStateIdle, 0},
        {"kick cut by a rail hang", kActStateKicking, 0, 0, kAll, 9, 0, false, false, true, 0.2f, kActStateIdle, 0},
        {"kick hit", kActStateKicking, 0, 0, kAll, 2, 0, false, true, true, 0.2f, kActStateIdle, 0},
        {"kick hit under a ceiling", kActStateKicking, 0, 0, kAll, 2, kCeiling, false, true, true, 0.2f, kActStateIdle,
         0},
        {"kick in the bonk pause", kActStateKicking, 0, 0, kAll, 22, 0, false, false, true, 0.2f, kActStateIdle, 0},

        // Slide-kicking.
        {"slide-kick goes on", kActStateSlideKicking, 0, kDown, kAll, 2, 0, false, false, true, 0.2f, kStay, 0},
        {"slide-kick stands up into a kick", kActStateSlideKicking, 0, 0, kAll, 2, 0, false, false, true, 0.1f,
         kActStateKicking, 0.1f},
        {"slide-kick under a ceiling stays down", kActStateSlideKicking, 0, 0, kAll, 2, kCeiling, false, false, true,
         0.1f, kStay, 0},
        {"slide-kick ends in a slide", kActStateSlideKicking, 0, kDown, kAll, 2, 0, false, false, true, 0.0f,
         kActStateSliding, 0},
        {"slide-kick ends in a slide under a ceiling", kActStateSlideKicking, 0, 0, kAll, 2, kCeiling, false, false,
         true, 0.0f, kActStateSliding, 0},
        {"slide-kick ends in a block", kActStateSlideKicking, 0, kBlockBit, kAll, 2, 0, false, false, true, 0.0f,
         kActStateBlocking, 0},
        {"slide-kick ends, block locked", kActStateSlideKicking, 0, kBlockBit, kAll - kBlock, 2, 0, false, false, true,
         0.0f, kActStateIdle, 0},
        {"slide-kick hit", kActStateSlideKicking, 0, kDown, kAll, 2, 0, false, true, true, 0.2f, kActStateIdle, 0},
        {"slide-kick hit under a ceiling", kActStateSlideKicking, 0, kDown, kAll, 2, kCeiling, false, true, true, 0.2f,
         kStay, 0},
        {"slide-kick cut by a rail", kActStateSlideKicking, 0, kDown, kAll, 8, 0, false, false, true, 0.2f,
         kActStateIdle, 0},

        // Blocking.
        {"block goes on", kActStateBlocking, 0, kBlockBit, kAll, 2, 0, false, false, true, 0, kStay, 0},
        {"block kept on a rail", kActStateBlocking, 0, kBlockBit, kAll, 8, 0, false, false, true, 0, kStay, 0},
        {"block released", kActStateBlocking, 0, 0, kAll, 2, 0, false, false, true, 0, kActStateIdle, 0},
        {"block kicks", kActStateBlocking, kKickBit, kBlockBit | kKickBit, kKick, 2, 0, false, false, true, 0,
         kActStateKicking, 0},
        {"block kick locked", kActStateBlocking, kKickBit, kBlockBit | kKickBit, kAll - kKick, 2, 0, false, false, true,
         0, kStay, 0},
        {"block slides on the ground", kActStateBlocking, 0, kBlockBit | kDown, kSlide, 2, 0, false, false, true, 0,
         kActStateSliding, 0},
        {"block in the air keeps blocking", kActStateBlocking, 0, kBlockBit | kDown, kSlide, 4, 0, true, false, false,
         0, kStay, 0},
        {"block slides in the air", kActStateBlocking, 0, kBlockBit | kDown, kSlide | kSlideJump, 4, 0, true, false,
         false, 0, kActStateSliding, 0},
        {"block hit", kActStateBlocking, 0, kBlockBit, kAll, 2, 0, false, true, true, 0, kActStateIdle, 0},
        {"block transported", kActStateBlocking, 0, kBlockBit, kAll, 3, 0, false, false, true, 0, kActStateIdle, 0},
    };
    // A tile from 2 to 3 above the runner's feet at (10, 1): within the 1.5 the slides look up.
    PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
    const PhysicsBox ceilingBox = {0.0f, 0.0f, 1.0f, 0.5f};
    b2Body* ceiling = m_physics->CreateTileBody(b2Vec2(10.0f, 3.0f), &ceilingBox, 1, &tileData);
    for (const Case& c : cases) {
        Player player(0);
        player.Reset(10.0f, 1.0f, kResetLevelLoad);
        player.SetPosition(10.0f, 1.0f, 0.0f);
        ceiling->SetTransform(b2Vec2(10.0f, c.ceiling == kCeiling ? 2.5f : 40.0f), 0.0f);
        SetIntros(c.intros);
        player.SetMoveState(c.move);
        player.jumping = c.jumping;
        player.SetGrounded(c.grounded);
        player.SetHit(c.hit);
        std::unique_ptr<PlayerActState> state(MakeAct(&player, c.act, 0.5f));
        state->Enter();
        if (c.act == kActStateKicking || c.act == kActStateSlideKicking) state->Update(0.5f - c.remaining);
        const float left = KickTimer(state.get()) != nullptr ? KickTimer(state.get())->GetRemaining() : 0.0f;
        if (c.act == kActStateKicking || c.act == kActStateSlideKicking) {
            ASSERT_EQ(left > 0.0f, c.remaining > 0.0f) << c.name;
        }
        SetButtons(c.pressed, c.held);
        std::unique_ptr<StateMachineState> next(state->Next());
        EXPECT_EQ(ActOf(next.get()), c.next) << c.name;
        if (const CountdownTimer* timer = KickTimer(next.get())) {
            EXPECT_FLOAT_EQ(timer->GetDuration(), c.duration == 0.0f ? kBeat : left) << c.name;
            if (c.duration != 0.0f) {
                EXPECT_NEAR(timer->GetDuration(), c.duration, 1e-5f) << c.name;
            }
        }
    }

    // The shared first test itself: the acts a hit or the move state ends.
    struct Forced {
        int act;
        std::vector<int> moves;
        bool hit;
        bool idle;
    } forced[] = {
        {kActStateKicking, {0, 3, 9, 12, 13, 17, 18, 22, 23}, false, true},
        {kActStateBlocking, {0, 3, 9, 12, 13, 17, 18, 22, 23}, false, true},
        {kActStateKicking, {1, 2, 4, 5, 10, 11, 14, 16, 19, 24, 28, 40}, false, false},
        {kActStateSliding, {8}, false, true},
        {kActStateKicking, {8}, false, true},
        {kActStateSlideKicking, {8}, false, true},
        {kActStateBlocking, {8}, false, false},
        {kActStateBlocking, {2, 8, 40}, true, true},
        {kActStateSliding, {2, 40}, true, true},
        {kActStateIdle, {0, 2, 8, 22}, true, false},
    };
    for (const Forced& f : forced) {
        for (int move : f.moves) {
            Player player(0);
            player.Reset(10.0f, 1.0f, kResetLevelLoad);
            player.SetMoveState(move);
            player.SetHit(f.hit);
            std::unique_ptr<PlayerActState> state(MakeAct(&player, f.act, 0.5f));
            state->Enter();
            std::unique_ptr<StateMachineState> idle(state->CheckForcedIdle());
            EXPECT_EQ(ActOf(idle.get()), f.idle ? kActStateIdle : kStay)
                << "act " << f.act << " move " << move << (f.hit ? " hit" : "");
        }
    }
}

namespace {

// A player 0 at (10, 1), running, its act machine at Idle and every act unlocked.
class ActMachineTest : public ActStatesTest {
protected:
    void SetUp() override {
        ActStatesTest::SetUp();
        SetIntros(kAll);
        GiveActSets(&m_player, kRunnerBox);
        m_player.Reset(10.0f, 1.0f, kResetLevelLoad);
        m_player.SetPosition(10.0f, 1.0f, 0.0f);
        m_player.SetMoveState(kMoveRunning);
        m_player.SetGrounded(true);
        SetButtons(0);
    }

    // One step of the act machine with these buttons held.
    void Step(uint32_t held) {
        SetButtons(held);
        m_player.GetActMachine().Step(kStep);
    }
    // One step with these buttons pressed anew and held.
    void Press(uint32_t bits) {
        SetButtons(bits, bits);
        m_player.GetActMachine().Step(kStep);
    }
    const CountdownTimer* CurrentKickTimer() { return KickTimer(m_player.GetActMachine().GetCurrent()); }

    Player m_player{0};
};

}  // namespace

TEST_F(ActMachineTest, AKickLastsOneBeatAndChainsOnlyWhenPressedAsItRunsOut) {
    Step(kKickBit);  // Idle sees the press
    EXPECT_EQ(m_player.GetActState(), kActStateIdle);
    int kickSteps = 0;
    for (; kickSteps < 100; ++kickSteps) {
        Step(0);
        if (m_player.GetActState() != kActStateKicking) break;
        ASSERT_NE(CurrentKickTimer(), nullptr);
        EXPECT_EQ(CurrentKickTimer()->GetDuration(), kBeat);
        // Kick pressed one step before the run-out does not chain.
        if (CurrentKickTimer()->GetRemaining() > 0.0f) {
            ASSERT_EQ(m_player.GetActMachine().GetPending(), nullptr);
        }
    }
    EXPECT_EQ(m_player.GetActState(), kActStateIdle);
    EXPECT_NEAR(kickSteps * kStep, kBeat, kStep * 1.01f) << kickSteps;

    // Pressed on the step the timer runs out: the next kick follows at once,
    // a whole beat again; pressed a step earlier the press is lost.
    Step(kKickBit);
    Step(0);
    ASSERT_EQ(m_player.GetActState(), kActStateKicking);
    const StateMachineState* first = m_player.GetActMachine().GetCurrent();
    while (CurrentKickTimer()->GetRemaining() > kStep * 2.5f) Step(0);
    Press(kKickBit);
    ASSERT_GT(CurrentKickTimer()->GetRemaining(), 0.0f);
    EXPECT_EQ(m_player.GetActMachine().GetPending(), nullptr);
    Press(kKickBit);
    ASSERT_EQ(CurrentKickTimer()->GetRemaining(), 0.0f);
    Step(0);
    EXPECT_EQ(m_player.GetActState(), kActStateKicking);
    EXPECT_NE(m_player.GetActMachine().GetCurrent(), first);
    EXPECT_EQ(CurrentKickTimer()->GetDuration(), kBeat);
}

TEST_F(ActMachineTest, SlideKickAndKickHandOverTheRemainingTime) {
    // A kick, down held after ten steps: a slide-kick with the rest of the
    // beat; down released five steps on: a kick with the rest again.
    Step(kKickBit);
    for (int i = 0; i < 10; ++i) Step(0);
    ASSERT_EQ(m_player.GetActState(), kActStateKicking);
    Step(kDown);
    float left = CurrentKickTimer()->GetRemaining();  // as the kick decided
    Step(kDown);
    ASSERT_EQ(m_player.GetActState(), kActStateSlideKicking);
    EXPECT_EQ(CurrentKickTimer()->GetDuration(), left);
    for (int i = 0; i < 4; ++i) Step(kDown);
    Step(0);
    left = CurrentKickTimer()->GetRemaining();
    Step(0);
    ASSERT_EQ(m_player.GetActState(), kActStateKicking);
    EXPECT_EQ(CurrentKickTimer()->GetDuration(), left);
    // The kick kinds together last one beat.
    int steps = 10 + 6 + 1;
    while (m_player.GetActState() == kActStateKicking && steps < 100) {
        Step(0);
        ++steps;
    }
    EXPECT_EQ(m_player.GetActState(), kActStateIdle);
    EXPECT_NEAR((steps - 1) * kStep, kBeat, kStep * 2.01f) << steps;

    // A slide-kick from a slide lasts a beat and ends in the slide while down is held.
    Step(kDown);
    Step(kDown | kKickBit);
    Step(kDown);
    ASSERT_EQ(m_player.GetActState(), kActStateSlideKicking);
    EXPECT_EQ(CurrentKickTimer()->GetDuration(), kBeat);
    while (m_player.GetActState() == kActStateSlideKicking) Step(kDown);
    EXPECT_EQ(m_player.GetActState(), kActStateSliding);
}

TEST_F(ActMachineTest, ABlockSwitchesThePlayerBodyAndTheActsGiveTheirContactCodes) {
    b2Body* body = m_player.GetBody();
    ASSERT_NE(body, nullptr);
    ASSERT_NE(m_player.GetAnimator().GetCurrentBody(), nullptr);
    EXPECT_FALSE(body->IsEnabled());
    // The run entry's hit box is live once the run animation plays with the bodies there.
    m_player.GetAnimator().Play(1, 0);
    // A beat that both the body ahead of the feet and the hit box overlap.
    BeatSet beats;
    BeatInstance* beat = beats.Add(2, 0, 10.5f, 1.0f);
    // The codes of one physics step's records.
    auto codes = [&]() {
        m_physics->contacts.Empty();
        m_physics->Step(kStep);
        std::vector<int> seen;
        for (const ContactRecord& r : m_physics->contacts) {
            EXPECT_EQ(r.instance, beat);
            seen.push_back(r.code);
        }
        std::sort(seen.begin(), seen.end());
        m_physics->contacts.Empty();
        return seen;
    };
    EXPECT_EQ(codes(), (std::vector<int>{2})) << "idle";

    Step(kBlockBit);
    Step(kBlockBit);
    ASSERT_EQ(m_player.GetActState(), kActStateBlocking);
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_EQ(codes(), (std::vector<int>{1, 2})) << "blocking";

    Step(0);
    Step(0);
    ASSERT_EQ(m_player.GetActState(), kActStateIdle);
    EXPECT_FALSE(body->IsEnabled()) << "the block's exit";
    EXPECT_EQ(codes(), (std::vector<int>{2})) << "after the block";

    Step(kKickBit);
    Step(0);
    ASSERT_EQ(m_player.GetActState(), kActStateKicking);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(codes(), (std::vector<int>{0})) << "kicking";

    // A kick that ends in a block enables the body; a hit ends the block
    // through the forced Idle and its exit disables it again.
    while (m_player.GetActState() == kActStateKicking) Step(kBlockBit);
    ASSERT_EQ(m_player.GetActState(), kActStateBlocking);
    EXPECT_TRUE(body->IsEnabled());
    m_player.SetHit(true);
    Step(kBlockBit);
    Step(kBlockBit);
    EXPECT_EQ(m_player.GetActState(), kActStateIdle);
    EXPECT_FALSE(body->IsEnabled());
}

TEST_F(ActMachineTest, TheRunStatisticsHearOfEveryActChange) {
    // Player 0's sliding timer runs from the step a slide or slide-kick is
    // entered; a kick from a slide leaves it running.
    RunStats::OnPlayerMoveStateChanged(0, kMoveRunningIn, kMoveRunning);
    ASSERT_TRUE(RunStats::IsTimerRunning(kRunTimerRunning));
    Step(kDown);
    EXPECT_FALSE(RunStats::IsTimerRunning(kRunTimerSliding));
    Step(kDown);
    ASSERT_EQ(m_player.GetActState(), kActStateSliding);
    EXPECT_TRUE(RunStats::IsTimerRunning(kRunTimerSliding));
    EXPECT_FALSE(RunStats::IsTimerRunning(kRunTimerRunning));
    // Back on the run, then a kick that drops into a slide-kick.
    Step(0);
    Step(0);
    RunStats::OnPlayerMoveStateChanged(0, kMoveRunning, kMoveRunning);
    ASSERT_FALSE(RunStats::IsTimerRunning(kRunTimerSliding));
    Step(kKickBit);
    Step(0);
    EXPECT_FALSE(RunStats::IsTimerRunning(kRunTimerSliding)) << "a kick is no slide";
    Step(kDown);
    Step(kDown);
    ASSERT_EQ(m_player.GetActState(), kActStateSlideKicking);
    EXPECT_TRUE(RunStats::IsTimerRunning(kRunTimerSliding));
}
