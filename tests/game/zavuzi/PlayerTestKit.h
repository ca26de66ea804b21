#pragma once
// A player in a test: the save image, worlds, run statistics, run records,
// mode ladders and a physics world it reaches, and a character made of one
// run set whose entry has a box.

#include <gtest/gtest.h>

#include "game/levels/GameRandom.h"
#include "game/levels/play/Worlds.h"
#include "game/save/RunRecord.h"
#include "game/save/RunStats.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameData.h"
#include "game/tuning/TuningValues.h"
#include "game/ui/Hud.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsWorld.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMode.h"

// The runner's box of the tests: feet at the position, 1.6 high, centre 0.8.
constexpr PhysicsRect kRunnerBox = {-0.25f, 0.0f, 0.25f, 1.6f};

// Gives the player's animator a run set (1) of one entry with the box
// (centre box.y0..y1 half way) and plays it as a reset would.
inline void GivePlayerBox(Player* player, const PhysicsRect& box) {
    CharacterAnimator& animator = player->GetAnimator();
    animator.Clear();
    const b2Vec2 centre((box.x0 + box.x1) * 0.5f, (box.y0 + box.y1) * 0.5f);
    animator.AddEntryWithBox(1, "Run", 1.0f, true, box, centre);
    animator.NormaliseWeights();
    animator.Play(1, 0);
}

class PlayerFixture : public testing::Test {
protected:
    void SetUp() override {
        ResetSaveGameData(*SaveGame::GetData());
        SeedGameRandom(1);
        CreateWorlds();
        SetCurrentWorldIndex(0);
        SetCurrentLevelIndex(3);
        RunStats::Init();
        RunStats::Reset();
        CreateRunRecords();
        CreatePlayerModesWithoutEffects();
        Hud::ClearShown();
        m_physics = CreatePhysicsWorld();
        m_gravity = Tuning::GravityNormal;
        Tuning::GravityNormal = -85.333336f;
    }
    void TearDown() override {
        Tuning::GravityNormal = m_gravity;
        Tuning::DebugInvincible = false;
        Tuning::DebugPerfectMode = false;
        DestroyPhysicsWorld();
        DestroyPlayerModes();
        DestroyRunRecords();
        RunStats::Reset();
        RunStats::FlushLevel();
        DestroyWorlds();
        SetCurrentWorldIndex(-1);
        Hud::ClearShown();
        ResetSaveGameData(*SaveGame::GetData());
    }

    // Player 0 linked to its record, mode and a camera of its own.
    void LinkPlayer(Player* player) {
        player->SetLinks(nullptr, &m_camera, GetRunRecord(player->GetIndex()), GetPlayerMode(player->GetIndex()));
    }

    PhysicsWorld* m_physics = nullptr;
    GameCamera m_camera{kRigCameraKind};
    float m_gravity = 0.0f;
};
