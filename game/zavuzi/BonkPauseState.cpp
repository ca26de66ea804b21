/*
 * Runs a bonk in two phases on two timers. Enter fixes both lengths and decides from the bonk
 * flags whether the runner stands still, falls or keeps going during the pause. Update uses up the
 * pause first, then switches to transporting, restarts the level and carries the runner from the
 * bonk point to the respawn point. Once the transport time is gone, Next hands over to running or
 * starting, and Exit resets the runner at the respawn point.
 */
#include "game/zavuzi/BonkPauseState.h"

#include "game/levels/CurrentWorld.h"
#include "game/sound/SoundManager.h"
#include "game/zavuzi/BonkFeedback.h"
#include "game/zavuzi/LevelFlow.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PlayerMode.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/StartingState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {

constexpr float kRailHangOffset = 1.6f;
constexpr float kObstacleProbeDepth = 3.0f;
constexpr uint32_t kBonkEmitter = 5;

}  // namespace

BonkPauseState::BonkPauseState(Player* player) : PlayerMoveState(player) {
    m_bonkPoint = player->GetPosition2D();
    // Fixed at construction, so a checkpoint change during the bonk does not move the end of the
    // carry.
    m_respawnPoint = player->HasCheckpoint() ? player->GetCheckpointPosition() : player->GetStartPosition();
}

bool BonkPauseState::Enter() {
    m_keepMoving = false;
    m_falling = false;
    m_restartIssued = false;
    Player& player = *m_player;
    if (player.railOffsetPending) {
        // Bonked while hanging: back down to where a runner's feet are.
        const b2Vec2 p = player.GetPosition2D();
        const b2Vec2 previous = player.GetPreviousPosition2D();
        player.SetPosition2D(p.x, p.y - kRailHangOffset);
        // The previous position drops by the same amount, which leaves the difference between the
        // two unchanged.
        player.SetPreviousPosition2D(previous.x, previous.y - kRailHangOffset);
        player.railOffsetPending = false;
    }
    SoundManager* sound = SoundManager::Instance();
    if (IsRetroWorld(GetCurrentWorldIndex()) && sound != nullptr) sound->DropMusicToBase();

    float beat = 0.0f;
    float bar = 0.0f;
    if (BeatClock* clock = GetGameBeatClock()) {
        beat = clock->GetSecondsPerBeat();
        bar = clock->GetSecondsPerBar();
    }
    const BonkTimes times = ComputeBonkTimes(beat, bar, TimeToNextBar());
    m_pauseTimer.Start(times.pause);
    // Started together with the pause but not advanced until the pause is over, which also keeps
    // Next from ending the state early.
    m_transportTimer.Start(times.transport);

    // The first flag set wins: passing through outranks falling, and falling outranks the probe.
    if (player.GetBonkFlag(kBonkPassThrough)) {
        m_keepMoving = true;
    } else if (player.GetBonkFlag(kBonkFall)) {
        m_falling = true;
    } else if (player.GetBonkFlag(kBonkProbe)) {
        const b2Vec2 p = player.GetPosition2D();
        ObstacleProbe probe;
        CastProbe(&probe, p, b2Vec2(p.x, p.y - kObstacleProbeDepth));
        // A beat of type 1 below lets the runner fall through it.
        if (probe.hitFlag) m_keepMoving = true;
        m_falling = true;
    }

    // Only the horizontal distance counts, measured from where the bonk began.
    m_ease = ComputeBonkEase(m_bonkPoint.x - m_respawnPoint.x);
    PlayBonkFeedback(player.GetIndex());
    player.SetMoveState(kMoveBonkPause);
    // A runner that passes through without falling skips both branches and keeps its velocity and
    // animation.
    if (!m_keepMoving) {
        StartBonkEffect();
        player.UpdateAnimation();
        player.SetVelocity(0.0f, 0.0f);
    } else if (m_falling) {
        StartBonkEffect();
        player.UpdateAnimation();
        player.SetVelocity(0.0f, player.GetVelocity().y);
    }
    return true;
}

void BonkPauseState::StartBonkEffect() {
    PlayerMode* mode = m_player->GetMode();
    // Without a mode or a record for level 1 the bonk simply shows no effect.
    ModeRecord* record = mode != nullptr ? mode->GetRecordForLevel(1) : nullptr;
    if (record == nullptr) return;
    m_player->SetStateEffect(record->GetEffect()->GetEmitter(kBonkEmitter));
}

void BonkPauseState::Update(float dt) {
    Player& player = *m_player;
    if (m_pauseTimer.GetRemaining() > 0.0f) {
        if (m_keepMoving) {
            player.ApplyAcceleration(dt);
            player.Move(dt);
            // The carry has to start where the fall ended, or the runner would jump back up when
            // the transport begins.
            if (m_falling) m_bonkPoint = player.GetPosition2D();
        }
        m_pauseTimer.Update(dt);
        return;
    }
    // The first transport update changes the state and animation; the level restart waits for the
    // second, and m_restartIssued limits it to one.
    if (player.GetMoveState() != kMoveTransporting) {
        player.StopStateEffect();
        player.SetMoveState(kMoveTransporting);
        player.UpdateAnimation();
    } else if (!m_restartIssued) {
        // The x value stays at kNoCheckpointX unless there is a checkpoint, which tells the
        // restart that none was reached.
        float restart[3] = {kNoCheckpointX, 0.0f, 0.0f};
        if (player.HasCheckpoint()) {
            const b2Vec2 checkpoint = player.GetCheckpointPosition();
            restart[0] = checkpoint.x;
            restart[1] = checkpoint.y;
        }
        // No level loaded (a runner outside play): nothing to restart.
        GetLevelFlow().RestartLevel(restart);
        player.SetRespawnIssued(true);
        m_restartIssued = true;
    }

    m_transportTimer.Update(dt);
    // The share falls from 1 to 0, so it weighs the bonk point; at 0.25 the runner is three
    // quarters of the way to the respawn point.
    const float s = BonkCarryShare(m_transportTimer.GetRemaining(), m_transportTimer.GetDuration());
    const float x = m_bonkPoint.x * s + m_respawnPoint.x * (1.0f - s);
    const float y = m_bonkPoint.y * s + m_respawnPoint.y * (1.0f - s);
    player.SetPosition(x, y, BonkCarryDepthAt(s, m_ease));
}

StateMachineState* BonkPauseState::Next() {
    if (m_transportTimer.GetRemaining() > 0.0f) return nullptr;
    if (m_player->IsBossLevel()) return new RunningState(m_player);
    return new StartingState(m_player);
}

void BonkPauseState::Exit() {
    Player& player = *m_player;
    // With no animation set, the reset, the popup clearing and the music changes are all skipped.
    if (player.GetAnimationId() == kAnimNone) return;
    SoundManager* sound = SoundManager::Instance();
    const bool retro = IsRetroWorld(GetCurrentWorldIndex());
    // Retro worlds already dropped their music in Enter; here they only cue their stem, after the
    // reset.
    if (GetCurrentLevelIndex() != 19 && !retro && sound != nullptr) sound->DropMusicToBase();
    ClearPlayerPopups(player.GetIndex());
    player.Reset(m_respawnPoint.x, m_respawnPoint.y, kResetRespawn);
    // States such as BoostState go to a bonk while the hit flag is set, so it must be cleared
    // before play resumes.
    player.SetHit(false);
    if (retro && sound != nullptr) sound->CueRetroStem();
}
