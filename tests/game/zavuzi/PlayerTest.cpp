// The player object: its reset for a level load, a restart and a respawn
// (run-in, lives, checkpoint, mode ladder, bodies), its hits and lives, the
// held-button counts, the state changes the run statistics hear of, and
// where its transform puts the matrix, the models and the bodies.

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/resource/ResourceManager.h"
#include "engine/scene/SceneModelNode.h"
#include "game/levels/play/Challenge.h"
#include "game/levels/play/World.h"
#include "game/levels/play/Worlds.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/PlayerSlots.h"
#include "game/zavuzi/RunningInState.h"
#include "tests/engine/scene/SceneFileTestSupport.h"
#include "tests/game/zavuzi/CharacterAnimTestKit.h"
#include "tests/game/zavuzi/PlayerTestKit.h"

namespace {

// A level whose end point the player copies at a level load.
class EndPointChallenge : public Challenge {
public:
    EndPointChallenge(float endX, float endY) : Challenge(GetCurrentWorldIndex(), GetCurrentLevelIndex(), nullptr) {
        m_endX = endX;
        m_endY = endY;
    }
};

const RunningInState* RunIn(Player& player) {
    return dynamic_cast<const RunningInState*>(player.GetMoveMachine().GetCurrent());
}

using PlayerReset = PlayerFixture;

}  // namespace

TEST_F(PlayerReset, RunInPointsByLevelKind) {
    struct Case {
        int world, level;
        float fromX, toX;  // relative to the start at x 100
    } cases[] = {
        {0, 3, -15.9f, 0.0f},    // a normal level
        {0, 19, -95.9f, 0.0f},   // a boss level
        {5, 19, -95.9f, 0.0f},   // the boss rule reaches world index 5
        {6, 19, -15.9f, 0.0f},   // but not 6
        {4, 19, -95.9f, 24.0f},  // world index 4's boss level runs on past the start
        {4, 3, -15.9f, 0.0f},
    };
    for (const Case& c : cases) {
        SetCurrentWorldIndex(c.world);
        SetCurrentLevelIndex(c.level);
        Player player(0);
        LinkPlayer(&player);
        player.Reset(100.0f, 7.0f, kResetLevelLoad);
        const std::string at = "world " + std::to_string(c.world) + " level " + std::to_string(c.level);
        ASSERT_NE(RunIn(player), nullptr) << at;
        EXPECT_FLOAT_EQ(RunIn(player)->GetFrom().x, 100.0f + c.fromX) << at;
        EXPECT_FLOAT_EQ(RunIn(player)->GetTo().x, 100.0f + c.toX) << at;
        EXPECT_EQ(RunIn(player)->GetFrom().y, 7.0f) << at;
        EXPECT_EQ(player.IsBossLevel(), c.level == 19 && c.world <= 5) << at;
    }
    // A restart from another point starts the normal run-in before the given
    // point and still runs to the stored start.
    SetCurrentWorldIndex(0);
    SetCurrentLevelIndex(3);
    Player player(0);
    LinkPlayer(&player);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    player.Reset(30.0f, 4.0f, kResetRestart);
    EXPECT_FLOAT_EQ(RunIn(player)->GetFrom().x, 14.1f);
    EXPECT_EQ(RunIn(player)->GetFrom().y, 4.0f);
    EXPECT_EQ(RunIn(player)->GetTo(), b2Vec2(10.0f, 2.0f));
}

// Each kind after the same run: a level load at 10, a checkpoint or none
// with 500 points, mode Super and bits 0x05; then 900 points, mode Ultra,
// bits 0x0A and one hit.
TEST_F(PlayerReset, WhatEachKindKeepsAndRestores) {
    struct Case {
        const char* name;
        int level;
        int kind;
        bool checkpoint;
        int lives;
        bool hit;
        int moveState;
        int32_t score;
        uint32_t mode;
        uint8_t bits;
        bool checkpointKept;
    } cases[] = {
        {"level load", 3, kResetLevelLoad, true, 3, false, kMoveRunningIn, 0, 1, 0x00, false},
        {"restart", 3, kResetRestart, true, 3, false, kMoveRunningIn, 0, 1, 0x00, false},
        {"respawn at a checkpoint", 3, kResetRespawn, true, 2, true, kMoveStarting, 500, 3, 0x0F, true},
        {"respawn without one", 3, kResetRespawn, false, 2, true, kMoveStarting, 0, 1, 0x00, false},
        {"boss respawn at a checkpoint", 19, kResetRespawn, true, 2, true, kMoveStarting, 500, 4, 0x0F, true},
        {"boss respawn without one", 19, kResetRespawn, false, 2, true, kMoveStarting, 0, 4, 0x00, false},
    };
    for (const Case& c : cases) {
        SetCurrentLevelIndex(c.level);
        Player player(0);
        LinkPlayer(&player);
        RunRecord* record = GetRunRecord(0);
        PlayerMode* mode = GetPlayerMode(0);
        player.Reset(10.0f, 2.0f, kResetLevelLoad);
        const RunningInState* firstRunIn = RunIn(player);
        record->SetScore(500);
        mode->SetModeQuiet(3);
        player.SetCollectedBits(0x05);
        if (c.checkpoint) player.SetCheckpoint(40.0f, 3.0f);
        EXPECT_EQ(record->HasReachedCheckpoint(), c.checkpoint) << c.name;
        record->SetScore(900);
        mode->SetModeQuiet(4);
        player.SetCollectedBits(0x0A);
        player.SetHit(true);
        player.SetMoveState(2);

        player.Reset(40.0f, 3.0f, c.kind);
        EXPECT_EQ(player.GetLives(), c.lives) << c.name;
        EXPECT_EQ(Hud::GetShown(0).lives, c.lives) << c.name;
        EXPECT_EQ(player.IsHit(), c.hit) << c.name;
        EXPECT_EQ(player.GetMoveState(), c.moveState) << c.name;
        EXPECT_EQ(record->GetScore(), c.score) << c.name;
        EXPECT_EQ(mode->level, c.mode) << c.name;
        EXPECT_EQ(player.GetCollectedBits(), c.bits) << c.name;
        EXPECT_EQ(player.HasCheckpoint(), c.checkpointKept) << c.name;
        EXPECT_EQ(record->HasReachedCheckpoint(), c.checkpointKept) << c.name;
        // The run-in stands still until its bar.
        EXPECT_EQ(player.GetVelocity().x, 0.0f) << c.name;
        // A respawn keeps the move machine for the bonk state to go on with.
        if (c.kind == kResetRespawn) {
            EXPECT_EQ(RunIn(player), firstRunIn) << c.name;
        }
    }
}

// A level load or restart drops the move states without their Exit: the
// gravity a jump set would stay for the run-in and the run after it.
TEST_F(PlayerReset, ALoadOrRestartInTheAirPutsTheGravityBack) {
    for (int kind : {kResetLevelLoad, kResetRestart}) {
        Player player(0);
        LinkPlayer(&player);
        GivePlayerBox(&player, kRunnerBox);
        player.Reset(10.0f, 2.0f, kResetLevelLoad);
        player.SetGravityScale(Tuning::GravitySuperJumpHigh);
        player.Reset(10.0f, 2.0f, kind);
        EXPECT_EQ(player.GetGravityScale(), 1.0f) << "kind " << kind;
    }
}

TEST_F(PlayerReset, TheModeAtACheckpointIsAnnouncedOnlyOnARespawn) {
    Player player(0);
    LinkPlayer(&player);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    const int shownAtLoad = Hud::GetShown(0).modeCount;
    EXPECT_EQ(GetPlayerMode(0)->level, kStartModeLevel);
    GetPlayerMode(0)->SetModeQuiet(3);
    player.SetCheckpoint(40.0f, 3.0f);
    GetPlayerMode(0)->SetModeQuiet(5);
    player.Reset(40.0f, 3.0f, kResetRespawn);
    EXPECT_EQ(Hud::GetShown(0).mode, 3u);
    EXPECT_EQ(Hud::GetShown(0).modeCount, shownAtLoad + 1);
    // A second respawn at the same checkpoint restores it again.
    GetPlayerMode(0)->SetModeQuiet(2);
    player.Reset(40.0f, 3.0f, kResetRespawn);
    EXPECT_EQ(GetPlayerMode(0)->level, 3u);
}

TEST_F(PlayerReset, ALevelLoadMakesTheInactiveBodyAndForgetsTheLastLevelsBodies) {
    GetCurrentWorld()->SetChallenge(new EndPointChallenge(250.0f, 7.5f));
    Player player(1);
    LinkPlayer(&player);
    GivePlayerBox(&player, kRunnerBox);
    player.GetAnimator().CreateBodies(1, nullptr);  // as the last level did
    DestroyPhysicsWorld();
    m_physics = CreatePhysicsWorld();

    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    EXPECT_EQ(player.GetStartPosition(), b2Vec2(10.0f, 2.0f));
    EXPECT_EQ(player.GetLevelEnd(), b2Vec2(250.0f, 7.5f));
    // The run-in starts in the air until its first landing.
    EXPECT_EQ(player.GetAnimationId(), 4);
    EXPECT_EQ(player.GetActState(), kActStateIdle);
    ASSERT_NE(player.GetActMachine().GetCurrent(), nullptr);

    // The new world holds the kick box and the run entry's hit box, nothing older.
    EXPECT_EQ(m_physics->world->GetBodyCount(), 2);
    b2Body* body = player.GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->IsEnabled());
    const PhysicsUserData* data = GetPhysicsUserData(body);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->kind, kPhysicsPlayerBody);
    EXPECT_EQ(data->object, static_cast<PhysicsPlayer*>(&player));
    EXPECT_EQ(body->GetFixtureList()->GetFilterData().categoryBits, 1 << 1);
    const auto* box = static_cast<const b2PolygonShape*>(body->GetFixtureList()->GetShape());
    EXPECT_NEAR(box->m_centroid.x, 0.625f, 1e-6f);
    EXPECT_NEAR(box->m_centroid.y, 1.0f, 1e-6f);
    EXPECT_NEAR(box->m_vertices[2].x - box->m_vertices[0].x, 0.25f, 1e-6f);
    EXPECT_NEAR(box->m_vertices[2].y - box->m_vertices[0].y, 1.25f, 1e-6f);
    b2Body* hitBox = player.GetAnimator().GetEntryBody(1, 0);
    ASSERT_NE(hitBox, nullptr);
    const auto* hitData = reinterpret_cast<const PlayerHitBoxUserData*>(GetPhysicsUserData(hitBox));
    EXPECT_EQ(hitData->base.kind, kPhysicsPlayerHitBox);
    EXPECT_EQ(hitData->playerIndex, 1);

    // A restart keeps the bodies and switches the kick box off again.
    player.SetBodyActive(true);
    player.Reset(10.0f, 2.0f, kResetRestart);
    EXPECT_EQ(player.GetBody(), body);
    EXPECT_FALSE(body->IsEnabled());
    EXPECT_EQ(m_physics->world->GetBodyCount(), 2);
}

using PlayerHits = PlayerFixture;

TEST_F(PlayerHits, ALifeGoesOnlyWhenTheFlagIsSet) {
    struct Case {
        const char* name;
        bool perfect, invincible;
        bool hitAfter;
        int livesAfter;
        uint32_t streakAfter;
    } cases[] = {
        {"normal", false, false, true, 1, 0},
        {"invincible", false, true, false, 3, 1},
        {"perfect mode", true, false, false, 3, 1},
    };
    for (const Case& c : cases) {
        Player player(0);
        LinkPlayer(&player);
        player.Reset(10.0f, 2.0f, kResetLevelLoad);
        player.SetMoveState(18);  // a dance starts a streak
        Tuning::DebugPerfectMode = c.perfect;
        Tuning::DebugInvincible = c.invincible;
        // Set, held, cleared and set again.
        player.SetHit(true);
        player.SetHit(true);
        player.SetHit(false);
        EXPECT_FALSE(player.IsHit()) << c.name;
        player.SetHit(true);
        EXPECT_EQ(player.IsHit(), c.hitAfter) << c.name;
        EXPECT_EQ(player.GetLives(), c.livesAfter) << c.name;
        EXPECT_EQ(Hud::GetShown(0).lives, c.livesAfter) << c.name;
        EXPECT_EQ(RunStats::GetDanceStreak(), c.streakAfter) << c.name;
        // Lives go on below 0.
        Tuning::DebugPerfectMode = false;
        Tuning::DebugInvincible = false;
        for (int i = 0; i < 4; ++i) {
            player.SetHit(false);
            player.SetHit(true);
        }
        EXPECT_EQ(player.GetLives(), c.livesAfter - 4) << c.name;
    }
    // The debug flags still clear a hit taken before they were set.
    Player player(0);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    player.SetHit(true);
    Tuning::DebugInvincible = true;
    player.SetHit(false);
    EXPECT_FALSE(player.IsHit());
}

TEST_F(PlayerHits, StateChangesAreToldOnceWithTheOldState) {
    Player player(0);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    player.SetMoveState(2);
    player.SetMoveState(18);
    player.SetMoveState(18);
    EXPECT_EQ(RunStats::GetDanceStreak(), 1u);
    player.SetMoveState(2);
    player.SetMoveState(18);
    EXPECT_EQ(RunStats::GetDanceStreak(), 2u);
    EXPECT_EQ(player.GetMoveState(), 18);

    EXPECT_FALSE(RunStats::IsTimerRunning(kRunTimerSliding));
    player.SetActState(kActStateSliding);
    EXPECT_TRUE(RunStats::IsTimerRunning(kRunTimerSliding));
    EXPECT_EQ(player.GetActState(), kActStateSliding);
}

TEST_F(PlayerHits, HeldCountsRunWhileTheButtonIsHeld) {
    Player player(0);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    PlayerInputSlot& slot = GetPlayerInputSlot(0);
    const uint32_t saved = slot.held;
    const uint32_t held[] = {kInputJump, kInputJump, kInputJump | kInputKick, 0, kInputJump, kInputKick};
    const int jump[] = {1, 2, 3, 0, 1, 0};
    const int kick[] = {0, 0, 1, 0, 0, 1};
    for (int step = 0; step < 6; ++step) {
        slot.held = held[step];
        player.loopTypeNow = static_cast<uint8_t>(step % 3);
        player.UpdateStates(1.0f / 60.0f);
        EXPECT_EQ(player.GetJumpHeldSteps(), jump[step]) << "step " << step;
        EXPECT_EQ(player.GetKickHeldSteps(), kick[step]) << "step " << step;
        EXPECT_EQ(player.loopTypePrevious, step % 3) << "step " << step;
    }
    slot.held = saved;
    // A reset starts both counts again.
    player.Reset(10.0f, 2.0f, kResetRespawn);
    EXPECT_EQ(player.GetKickHeldSteps(), 0);
}

TEST_F(PlayerHits, TheSlotHoldsThePlayerForItsLife) {
    {
        Player player(2);
        EXPECT_EQ(GetPlayer(2), &player);
        EXPECT_EQ(player.GetAnimationId(), -1);
        EXPECT_EQ(player.GetVelocity(), b2Vec2(4.0f * 160.0f / 60.0f, 0.0f));
    }
    EXPECT_EQ(GetPlayer(2), nullptr);
}

TEST_F(PlayerHits, TheTransformPlacesTheMatrixAndTheBodies) {
    Player player(0);
    GivePlayerBox(&player, kRunnerBox);
    player.Reset(10.0f, 2.0f, kResetLevelLoad);
    player.SetPosition(3.0f, 4.0f, -2.0f);
    player.SetRotation(0.5f);
    const Matrix4& world = player.GetWorldMatrix();
    EXPECT_NEAR(world.m[0], std::cos(0.5f), 1e-6f);
    EXPECT_NEAR(world.m[1], std::sin(0.5f), 1e-6f);
    EXPECT_NEAR(world.m[4], -std::sin(0.5f), 1e-6f);
    EXPECT_EQ(world.m[10], 1.0f);
    EXPECT_EQ(world.m[12], 3.0f);
    EXPECT_EQ(world.m[13], 4.0f);
    EXPECT_EQ(world.m[14], -2.0f);
    // The kick box stays upright; the hit boxes turn with the runner.
    EXPECT_EQ(player.GetBody()->GetPosition(), b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(player.GetBody()->GetAngle(), 0.0f);
    b2Body* hitBox = player.GetAnimator().GetEntryBody(1, 0);
    EXPECT_EQ(hitBox->GetPosition(), b2Vec2(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(hitBox->GetAngle(), 0.5f);
    // SetPosition2D keeps the old point as the previous one.
    player.SetPosition2D(5.0f, 6.0f);
    EXPECT_EQ(player.GetPreviousPosition2D(), b2Vec2(3.0f, 4.0f));
    EXPECT_EQ(player.GetPosition().z, -2.0f);
    EXPECT_EQ(player.GetBody()->GetPosition(), b2Vec2(5.0f, 6.0f));
}

namespace {

// The rig character with a second model, loaded without a renderer.
class PlayerModelTest : public SceneFileTest {};

}  // namespace

TEST_F(PlayerModelTest, TheModelsFaceAlongTheLevelAndTheSecondOneSitsAboveAndAhead) {
    CharanimFileDef file = RigFile();
    file.clips = {RigClipRecord("run", 1.0f)};
    file.sets = {RigBoxSet(1, 0, 1, 0.0f, 0.8f, 0.5f, 1.6f)};
    file.secondNode = 1;
    CharacterAnimResource* resource = LoadCharanimBytes(CharanimBytes(file));
    {
        Player player(0);
        player.GetAnimator().Load(*resource);
        player.SetPosition(3.0f, 4.0f, -2.0f);
        const Matrix4& main = player.GetAnimator().GetModelInstance().GetRoot()->GetLocalMatrix();
        // Turned -90 degrees about y: the model's x axis points along -z.
        EXPECT_NEAR(main.m[0], 0.0f, 1e-6f);
        EXPECT_NEAR(main.m[2], 1.0f, 1e-6f);
        EXPECT_NEAR(main.m[8], -1.0f, 1e-6f);
        EXPECT_EQ(main.m[12], 3.0f);
        EXPECT_EQ(main.m[13], 4.0f);
        EXPECT_EQ(main.m[14], -2.0f);
        const Matrix4& second = player.GetAnimator().GetSecondModel().GetRoot()->GetLocalMatrix();
        EXPECT_NEAR(second.m[8], -1.0f, 1e-6f);
        EXPECT_EQ(second.m[12], 3.5f);
        EXPECT_EQ(second.m[13], 5.0f);
        EXPECT_EQ(second.m[14], -2.0f);
        player.GetAnimator().Clear();
    }
    resource->Release();
}
