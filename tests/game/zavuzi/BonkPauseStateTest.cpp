// The bonk against a game beat clock driven by hand: a pause of one beat,
// the carry back that ends on a bar boundary, the one restart request on
// the carry's second step, the respawn on exit and the state after it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <typeinfo>
#include <vector>

#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/game/zavuzi/PhysicsTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct RestartCall {
    float x, y, z;
    int step;
};
std::vector<RestartCall> g_restarts;
int g_step = 0;

// A level that records its restart requests and the step they came in.
class RestartRecorder : public Challenge {
public:
    RestartRecorder(int world, int level) : Challenge(world, level, nullptr) {}
    void Restart(const float* position) override {
        g_restarts.push_back({position[0], position[1], position[2], g_step});
    }
};

class BonkTest : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        CreateGameBeatClock();
        GetGameBeatClock()->SetTempo(160.0f, 4.0f);  // a beat 0.375 s, a bar 1.5 s
        GetGameBeatClock()->Start();
        GetPlayerInputSlot(0) = PlayerInputSlot();
        g_restarts.clear();
        g_step = 0;
    }
    void TearDown() override {
        GetGameBeatClock()->Stop();
        ClearPlayerPopups(0);
        SetCurrentLevelIndex(3);
        PlayerFixture::TearDown();
    }
    void Load(Player* player, float startX) {
        LinkPlayer(player);
        player->Reset(startX, 0.0f, kResetLevelLoad);
        GivePlayerBox(player, kRunnerBox);
        player->SetLevelEnd(10000.0f, 0.0f);
    }
    // One fixed step: the player's states, then the clock.
    static void Step(Player* player) {
        ++g_step;
        player->BeginStep();
        player->UpdateStates(kStep);
        GetGameBeatClock()->Update(kStep);
    }
    static void AdvanceClock(int steps) {
        for (int i = 0; i < steps; ++i) GetGameBeatClock()->Update(kStep);
    }
    template <typename T>
    static bool Is(StateMachineState* state) {
        return state != nullptr && typeid(*state) == typeid(T);
    }
    static StateMachineState* Current(Player& player) { return player.GetMoveMachine().GetCurrent(); }

    // What a bonk's steps showed, from the bonk's start to the first step of the next state.
    struct Run {
        int pauseSteps = 0;         // updates showing id 22
        int carrySteps = 0;         // updates showing id 3
        int restartCarryStep = -1;  // the carry step (1-based) whose update asked for the restart
        float deepest = 0.0f;
        Vector4 last;  // the position of the bonk's last update
    };
    static Run RunBonk(Player* player) {
        Run run;
        for (int guard = 0; guard < 600 && Is<BonkPauseState>(Current(*player)); ++guard) {
            const size_t restarts = g_restarts.size();
            const Vector4 before = player->GetPosition();
            Step(player);
            if (!Is<BonkPauseState>(Current(*player))) {
                run.last = before;
                break;
            }
            if (player->GetMoveState() == kMoveBonkPause) ++run.pauseSteps;
            if (player->GetMoveState() == kMoveTransporting) ++run.carrySteps;
            if (g_restarts.size() != restarts) run.restartCarryStep = run.carrySteps;
            run.deepest = std::fmin(run.deepest, player->GetPosition().z);
        }
        return run;
    }
};

}  // namespace

// A bonk t seconds before a bar lasts one beat plus a carry of t + bar - beat, one bar more when that is
// under a bar: it ends one bar after the next bar, or two when the next bar is less than a beat away.
TEST_F(BonkTest, APauseOfOneBeatAndACarryEndingOnABar) {
    const struct {
        int clockSteps;  // before the bonk: 78 leaves 0.2 s to the next bar, 6 leaves 1.4 s
        float transport;
        int barsAfterNextBar;
    } cases[] = {{78, 2.825f, 2}, {6, 2.525f, 1}, {0, 1.125f + 1.5f, 1}};
    for (const auto& c : cases) {
        GetGameBeatClock()->Stop();
        GetGameBeatClock()->Start();
        AdvanceClock(c.clockSteps);
        const float toBar = TimeToNextBar();
        Player player(0);
        Load(&player, 0.0f);
        player.SetPosition(30.0f, 0.0f, 0.0f);
        player.GetMoveMachine().Start(new BonkPauseState(&player));
        const auto* bonk = static_cast<BonkPauseState*>(Current(player));
        ASSERT_EQ(player.GetMoveState(), kMoveBonkPause);
        EXPECT_FLOAT_EQ(bonk->GetPauseTimer().GetDuration(), 0.375f) << c.clockSteps;
        EXPECT_NEAR(bonk->GetTransportTimer().GetDuration(), c.transport, 1e-3f) << c.clockSteps;
        EXPECT_NEAR(0.375f + c.transport, toBar + 1.5f * c.barsAfterNextBar, 1e-3f) << c.clockSteps;

        const Run run = RunBonk(&player);
        // Whole steps: a timer runs out on the first step that takes it to 0 or below.
        EXPECT_NEAR(run.pauseSteps, 0.375f * 60.0f, 1.0f) << c.clockSteps;
        EXPECT_NEAR(run.pauseSteps + run.carrySteps, (0.375f + c.transport) * 60.0f, 2.0f) << c.clockSteps;
        // The clock stands within a step or two of a bar when the next state takes over.
        const float fromBar = std::fmod(static_cast<float>(GetGameBeatClock()->GetElapsedTime()), 1.5f);
        EXPECT_LT(std::fmin(fromBar, 1.5f - fromBar), 2.5f * kStep) << c.clockSteps;
        EXPECT_TRUE(Is<StartingState>(Current(player))) << c.clockSteps;
    }
}

// The restart goes to the level once, on the carry's second step, with the checkpoint or the
// no-checkpoint x; the runner is carried 4 units deep to the respawn point and reset there.
TEST_F(BonkTest, TheCarryAsksForOneRestartAndEndsAtTheRespawnPoint) {
    const struct {
        const char* name;
        bool checkpoint;
        float restartX, restartY;
        float respawnX, respawnY;
    } cases[] = {
        {"start", false, kNoCheckpointX, 0.0f, 5.0f, 0.0f},
        {"checkpoint", true, 20.0f, 2.0f, 20.0f, 2.0f},
    };
    for (const auto& c : cases) {
        g_restarts.clear();
        GetCurrentWorld()->SetChallenge(new RestartRecorder(0, 3));
        Player player(0);
        Load(&player, 5.0f);
        if (c.checkpoint) player.SetCheckpoint(20.0f, 2.0f);
        player.SetPosition(70.0f, 3.0f, 0.0f);
        player.SetHit(true);
        AddPlayerPopupText(0, 5.0f, "late", nullptr, Vector4(0.0f, 0.0f, 0.0f, 0.0f), 0.0f, 1.0f, 0);
        player.GetMoveMachine().Start(new BonkPauseState(&player));
        const auto* bonk = static_cast<BonkPauseState*>(Current(player));
        EXPECT_EQ(bonk->GetRespawnPoint(), b2Vec2(c.respawnX, c.respawnY)) << c.name;
        // Carried back 65 or 50 units: sinking over the first 12 of them.
        EXPECT_FLOAT_EQ(bonk->GetEase().fraction, 12.0f / (70.0f - c.respawnX)) << c.name;

        const Run run = RunBonk(&player);
        ASSERT_EQ(g_restarts.size(), 1u) << c.name;
        EXPECT_EQ(g_restarts[0].x, c.restartX) << c.name;
        EXPECT_EQ(g_restarts[0].y, c.restartY) << c.name;
        EXPECT_EQ(g_restarts[0].z, 0.0f) << c.name;
        EXPECT_EQ(run.restartCarryStep, 2) << c.name;
        EXPECT_FLOAT_EQ(run.deepest, kBonkCarryDepth) << c.name;
        EXPECT_NEAR(run.last.x, c.respawnX, 1e-3f) << c.name;
        EXPECT_NEAR(run.last.y, c.respawnY, 1e-3f) << c.name;
        EXPECT_NEAR(run.last.z, 0.0f, 1e-3f) << c.name;

        // Exit: popups gone, the hit cleared, the player counting in again from the respawn point.
        EXPECT_TRUE(GetPlayerPopups(0).Num() == 0) << c.name;
        EXPECT_FALSE(player.IsHit()) << c.name;
        EXPECT_TRUE(Is<StartingState>(Current(player))) << c.name;
        EXPECT_EQ(player.GetMoveState(), kMoveStarting) << c.name;
        EXPECT_EQ(player.GetVelocity(), b2Vec2(0.0f, 0.0f)) << c.name;
        GetCurrentWorld()->SetChallenge(nullptr);
    }
}

// A boss level skips the count-in; the hit is cleared by the bonk's exit, so the run goes on.
TEST_F(BonkTest, ABossLevelRunsOnAtOnce) {
    SetCurrentLevelIndex(19);
    Player player(0);
    Load(&player, 0.0f);
    ASSERT_TRUE(player.IsBossLevel());
    player.SetHit(true);
    player.GetMoveMachine().Start(new BonkPauseState(&player));
    RunBonk(&player);
    EXPECT_TRUE(Is<RunningState>(Current(player)));
    EXPECT_FALSE(player.IsHit());
    Step(&player);
    EXPECT_TRUE(Is<RunningState>(Current(player))) << "no second bonk";
}

// The bonk kinds: a plain bonk stops the runner, the pass-through flag lets it run on through the
// pause, the fall flag holds it too (it only moves with the pass-through flag); a runner hanging
// below a rail is first put back down by 1.6.
TEST_F(BonkTest, TheKindDecidesWhetherTheRunnerMovesThroughThePause) {
    const struct {
        const char* name;
        int flag;  // -1 for none
        bool hanging;
        bool moves;
        float y;
    } cases[] = {
        {"plain", -1, false, false, 3.0f},
        {"pass-through", kBonkPassThrough, false, true, 3.0f},
        {"fall", kBonkFall, false, false, 3.0f},
        {"hanging", -1, true, false, 3.0f - 1.6f},
    };
    for (const auto& c : cases) {
        Player player(0);
        Load(&player, 0.0f);
        player.SetPosition(40.0f, 3.0f, 0.0f);
        player.SetVelocity(10.0f, 0.0f);
        if (c.flag >= 0) player.SetBonkFlag(static_cast<PlayerBonkFlag>(c.flag));
        player.railOffsetPending = c.hanging;
        player.GetMoveMachine().Start(new BonkPauseState(&player));
        const auto* bonk = static_cast<BonkPauseState*>(Current(player));
        EXPECT_EQ(bonk->IsKeepMoving(), c.moves) << c.name;
        EXPECT_FALSE(player.railOffsetPending) << c.name;
        EXPECT_NEAR(player.GetPosition().y, c.y, 1e-5f) << c.name;
        EXPECT_EQ(player.GetVelocity().x, c.moves ? 10.0f : 0.0f) << c.name;
        for (int i = 0; i < 10; ++i) Step(&player);
        ASSERT_EQ(player.GetMoveState(), kMoveBonkPause) << c.name;
        if (c.moves) {
            EXPECT_GT(player.GetPosition().x, 41.0f) << c.name;
        } else {
            EXPECT_EQ(player.GetPosition().x, 40.0f) << c.name;
        }
    }
}

// A bonk of the probe kind looks up to 3 units below the runner: over a beat of type 1 it falls
// through the pause with the bonk point following it; otherwise it holds still. The pass-through and
// fall flags come before the probe flag.
TEST_F(BonkTest, TheProbeKindFallsOnlyOverABeatOfTypeOneBelow) {
    const struct {
        const char* name;
        int flag;     // set with the probe flag, -1 for none
        float beatY;  // the type 1 beat's top; 99 for none
        bool onTile;  // a tile between the runner and the beat
        bool moves;
    } cases[] = {
        {"nothing below", -1, 99.0f, false, false},
        {"a beat below", -1, 1.0f, false, true},
        {"a beat below a tile", -1, 1.0f, true, true},
        {"a beat out of reach", -1, -0.5f, false, false},
        {"fall flag first", kBonkFall, 1.0f, false, false},
        {"pass-through flag first", kBonkPassThrough, 99.0f, false, true},
    };
    for (const auto& c : cases) {
        DestroyPhysicsWorld();
        m_physics = CreatePhysicsWorld();
        BeatSet beats;
        if (c.beatY < 99.0f) beats.Add(kBeatType01, 0, 40.0f, c.beatY - 1.0f);
        PhysicsUserData tileData{kPhysicsLevelTile, nullptr};
        if (c.onTile) {
            const PhysicsBox box{40.0f, 2.0f, 1.0f, 0.2f};
            m_physics->CreateTileBody(b2Vec2(0.0f, 0.0f), &box, 1, &tileData);
        }
        Player player(0);
        Load(&player, 0.0f);
        player.SetPosition(40.0f, 3.0f, 0.0f);
        player.SetVelocity(10.0f, -2.0f);
        player.SetBonkFlag(kBonkProbe);
        if (c.flag >= 0) player.SetBonkFlag(static_cast<PlayerBonkFlag>(c.flag));
        player.GetMoveMachine().Start(new BonkPauseState(&player));
        const auto* bonk = static_cast<BonkPauseState*>(Current(player));
        EXPECT_EQ(bonk->IsKeepMoving(), c.moves) << c.name;
        EXPECT_EQ(bonk->IsFalling(), c.flag != kBonkPassThrough) << c.name;
        for (int i = 0; i < 6; ++i) Step(&player);
        ASSERT_EQ(player.GetMoveState(), kMoveBonkPause) << c.name;
        const Vector4 p = player.GetPosition();
        if (!c.moves) {
            EXPECT_EQ(p.x, 40.0f) << c.name;
            EXPECT_EQ(p.y, 3.0f) << c.name;
        } else if (c.flag == kBonkPassThrough) {
            EXPECT_GT(p.x, 40.5f) << c.name << ": runs on";
            EXPECT_EQ(bonk->GetBonkPoint(), b2Vec2(40.0f, 3.0f)) << c.name << ": the bonk point stays";
        } else {
            EXPECT_EQ(p.x, 40.0f) << c.name << ": straight down";
            EXPECT_LT(p.y, 3.0f - 0.2f) << c.name;
            EXPECT_EQ(bonk->GetBonkPoint(), b2Vec2(p.x, p.y)) << c.name << ": the bonk point follows";
        }
    }
}
