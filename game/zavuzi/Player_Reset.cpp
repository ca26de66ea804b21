// Player::Reset: the level load, the restart and the respawn after a bonk.

#include <box2d/b2_body.h>

#include "engine/effects/EffectInstance.h"
#include "game/levels/CurrentWorld.h"
#include "game/levels/GameEffectSet.h"
#include "game/save/RunRecord.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/IdleActState.h"
#include "game/zavuzi/LevelFlow.h"
#include "game/zavuzi/PlayUi.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/RunningInState.h"

namespace {

constexpr int kAnimationRun = 1;
constexpr uint8_t kTrailMaxAlphaInPlay = 192;
constexpr int kLongBossRunInWorld = 4;
constexpr float kRunInDistance = 15.9f;
constexpr float kBossRunInDistance = 95.9f;
constexpr float kLongBossRunInOvershoot = 24.0f;

// The kick and block box ahead of the runner, relative to the body.
constexpr PhysicsRect kBodyRect = {0.25f, 0.375f, 0.5f, 1.625f};
const b2Vec2 kBodyCentre(0.625f, 1.0f);

// World units per second from a speed per beat: 8 units at 120 beats a minute give 8 * 120 / 60 =
// 16.
float RunSpeed() { return Tuning::TimingLevelSpeedX * Tuning::TimingLevelBpm / 60.0f; }

}  // namespace

// A level load builds the bodies, stores the start and does all the rest; a restart keeps the
// bodies and runs in again; a respawn also keeps the lives, the hit flag and the checkpoint, and
// waits in kMoveStarting without speed.
void Player::Reset(float startX, float startY, int kind) {
    // Filled before CreateBodies and CreateInactiveBox below, which are given the addresses of
    // these members. The player must therefore outlive the bodies or forget them.
    m_hitBoxData = PlayerHitBoxUserData{{kPhysicsPlayerHitBox, static_cast<PhysicsPlayer*>(this)}, m_playerIndex};
    m_bodyData = PhysicsUserData{kPhysicsPlayerBody, static_cast<PhysicsPlayer*>(this)};
    m_jumpHeldSteps = 0;
    m_kickHeldSteps = 0;

    SetMoveState(kind == kResetRespawn ? kMoveStarting : kMoveRunningIn);
    m_velocity.Set(kind == kResetRespawn ? 0.0f : RunSpeed(), 0.0f);
    m_acceleration.Set(0.0f, Tuning::GravityNormal);
    if (kind == kResetLevelLoad) {
        // The bodies of the previous level went with its physics world.
        m_animator.ForgetBodies();
        m_body = nullptr;
    }
    UpdateAnimation();
    // UpdateAnimation may have chosen another set, or left a running one alone. Setting the id and
    // playing by hand restarts the run at frame 0 in each case, and the next UpdateAnimation
    // compares against it.
    m_animationId = kAnimationRun;
    m_animator.Play(kAnimationRun, 0);
    // After Play, since the cloth is laid out at the model's anchors. From alpha 0 the trail needs
    // 192 / 8 = 24 updates to reach this maximum.
    m_trail.ResetFaded(m_animator.GetModelInstance().GetRoot(), kTrailMaxAlphaInPlay);

    runOver = false;
    m_respawnIssued = false;
    loopTypeNow = 0;
    m_stepsWithoutRailContact = 0;
    for (bool& flag : m_bonkFlags) flag = false;
    cannonStage = -1;
    m_previousPosition = m_position;
    cannonInstance = nullptr;
    pendingCheckpoint = nullptr;
    ClearFan();
    railOffsetPending = false;
    railSound = false;
    jumping = false;

    if (kind == kResetLevelLoad) {
        m_animator.CreateBodies(m_playerIndex, &m_hitBoxData.base);
        if (PhysicsWorld* physics = GetPhysicsWorld()) {
            m_body = physics->CreateInactiveBox(m_playerIndex, b2Vec2(0.0f, 0.0f), kBodyRect, kBodyCentre, &m_bodyData);
            // The body waits disabled; SetBodyActive is also called with false near the end of
            // each reset.
            m_body->SetEnabled(false);
        }
        // Stored at level load only, so a later restart runs in to the same point even if it is
        // given another position.
        m_startPosition.Set(startX, startY);
        float endX = 0.0f;
        float endY = 0.0f;
        if (GetLevelFlow().GetLevelEnd(&endX, &endY)) m_levelEnd.Set(endX, endY);
        // The first retro world's level 19 starts as a boss level too.
        m_bossLevel = GetCurrentWorldIndex() <= kFirstRetroWorld && GetCurrentLevelIndex() == kBossLevelIndex;
        m_actMachine.Start(new IdleActState(this));
        ReplaceModeEffects();
    }
    if (kind != kResetRespawn) {
        m_hit = false;
        if (m_camera != nullptr) m_camera->SetScripted(false);
        // Must happen before ResetRunState, which would otherwise restore the checkpoint on a
        // restart or a new level.
        m_checkpoint.set = false;
        if (m_runRecord != nullptr) m_runRecord->SetCheckpointReached(false);
        // The move states go without their Exit, which would have put their gravity back.
        m_gravityScale = 1.0f;
        StartRunIn(startX, startY);
        pastLevelEnd = false;
        m_lives = kPlayerStartLives;
        GetPlayUi().SetLives(m_playerIndex, m_lives);
    }
    ResetRunState(kind);

    for (EffectInstance* effect : m_modeEffects)
        if (effect != nullptr) effect->Reset();
    // Stopped and released here, then nulled, so that nothing draws or releases it again.
    if (stateEffect != nullptr) {
        stateEffect->Stop();
        ReleaseEffectInstance(stateEffect);
        stateEffect = nullptr;
    }
    SetBodyActive(false);
    footARaised = true;
    footBRaised = true;
    railDustOn = false;
}

// Expects m_startPosition and m_bossLevel from the level load. A normal run-in given x = 0 begins
// at -15.9; a boss run-in covers 95.9 units, or 119.9 in world 4, where the end lies 24 beyond the
// start.
void Player::StartRunIn(float startX, float startY) {
    b2Vec2 from(m_startPosition.x - kBossRunInDistance, m_startPosition.y);
    b2Vec2 to = m_startPosition;
    if (!m_bossLevel) {
        // A normal level runs in to the stored start from before the given one.
        from.Set(startX - kRunInDistance, startY);
    } else if (GetCurrentWorldIndex() == kLongBossRunInWorld) {
        to.x += kLongBossRunInOvershoot;
    }
    m_moveMachine.Start(new RunningInState(this, from, to));
}

// With a checkpoint the record and mode go back to it and the function ends there; without one the
// run begins anew. A boss level keeps its mode on a respawn in both cases.
void Player::ResetRunState(int kind) {
    if (m_checkpoint.set) {
        if (m_runRecord != nullptr) m_runRecord->RestoreCheckpoint();
        if (!m_bossLevel && m_mode != nullptr) m_mode->SetMode(static_cast<uint32_t>(m_checkpoint.modeLevel), true);
        // The bits are added, so whatever was collected after the checkpoint stays collected.
        m_collectedBits |= m_checkpoint.collectedBits;
        return;
    }
    if (m_runRecord != nullptr) m_runRecord->ResetForRestart();
    if (m_mode != nullptr) {
        if (kind != kResetRespawn) {
            m_mode->SetModeQuiet(kStartModeLevel);
        } else if (!m_bossLevel) {
            m_mode->Reset();
        }
    }
    m_collectedBits = 0;
}

// Slot i holds the effect of mode level i + 1. A slot becomes null when there is no mode or no
// record for its level, which is why the users of the array check each entry.
void Player::ReplaceModeEffects() {
    for (int i = 0; i < kPlayerModeEffectCount; ++i) {
        EffectInstance* effect = nullptr;
        if (m_mode != nullptr) {
            if (ModeRecord* record = m_mode->GetRecordForLevel(static_cast<uint32_t>(i + 1))) {
                GameEffectSet* set = record->GetEffect();
                effect = set->CreateEffect(set->FindEffect(m_modeEffectName));
            }
        }
        // The slot's former effect is released before the pointer is overwritten, so repeated
        // level loads do not pile up references.
        ReleaseEffectInstance(m_modeEffects[i]);
        m_modeEffects[i] = effect;
        if (effect != nullptr) effect->Reset();
    }
}
