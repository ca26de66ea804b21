/*
 * Times a dash against the beat clock and lets the runner jump and glide during it. Enter chooses
 * between a short wait and an immediate start, Update moves the runner and begins the dash when
 * the wait runs out, and Next leaves on a hit or at the end of the dash. The start flag separates
 * the two phases, because the dash timer is also ticked during the wait.
 */
#include "game/zavuzi/BoostState.h"

#include "game/levels/GameRandom.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RunningState.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"

namespace {
constexpr float kStepSeconds = 1.0f / 60.0f;
// The bar is cut short by half a step so the dash ends on its last beat's step.
constexpr float kBarShortfall = 0.008333334f;
constexpr int kBoostSounds[3] = {28, 29, 30};
constexpr int kBoostVolumeKey = 16;
// Jump held this many steps or more no longer starts a jump.
constexpr int kJumpHeldLimit = 4;
}  // namespace

bool BoostState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveBoostGround);
    player.UpdateAnimation();
    const BeatClock* clock = GetGameBeatClock();
    const float bar = clock != nullptr ? clock->GetSecondsPerBar() : 0.0f;
    // A bar of 2 seconds gives about 1.992. The duration is set before the wait because Restart in
    // Update depends on it.
    m_boostTimer.SetDuration(bar - kBarShortfall);
    const float toBeat = TimeToNextBeat();
    // Within two steps of the beat the wait is a single step; with 0.9 of the dash or more still
    // to go, the dash starts at once and lasts until that beat.
    if (toBeat <= 2.0f * kStepSeconds) {
        m_startTimer.Start(kStepSeconds);
    } else if (toBeat >= 0.9f * m_boostTimer.GetDuration()) {
        StartBoost();
        m_boostTimer.Start(toBeat);
    } else {
        m_startTimer.Start(toBeat);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        const int id = kBoostSounds[GameRand() % 3];
        sound->PlayOnBeat(SoundIdToEvent(id), sound->GetLevelVolume(kBoostVolumeKey));
    }
    RumbleSlot(player.GetIndex(), Tuning::RumbleBigMagnitude, Tuning::RumbleBigDuration);
    return true;
}

void BoostState::StartBoost() {
    // Sets the vertical speed to 0 as well.
    m_player->SetVelocity(2.0f * MoveRunSpeed(), 0.0f);
    m_started = true;
}

void BoostState::Update(float dt) {
    Player& player = *m_player;
    const int slot = player.GetIndex();
    player.ApplyAcceleration(dt);
    player.Move(dt);
    const bool jumpHeld = IsJumpHeld(slot);
    // The air state blocks a second jump until landing. Holding the button counts only for its
    // first few steps, so a jump pressed just before the boost still works.
    const bool jump = player.GetMoveState() != kMoveBoostAir &&
                      (WasJumpPressed(slot) || (jumpHeld && player.GetJumpHeldSteps() < kJumpHeldLimit));
    if (jump) {
        player.SetVelocity(player.GetVelocity().x, Tuning::PlayerJumpVelocityY);
        player.SetMoveState(kMoveBoostAir);
        player.UpdateAnimation();
    } else {
        if (!player.IsGrounded()) {
            // Gravity is reduced only while falling with jump held; on the way up, or with jump
            // released, it is normal.
            player.SetGravityScale(jumpHeld && player.GetVelocity().y < 0.0f ? Tuning::GravityGlideCoeff : 1.0f);
        }
        if (player.IsGrounded() && player.GetMoveState() == kMoveBoostAir) {
            player.SetMoveState(kMoveBoostGround);
            player.UpdateAnimation();
        }
    }
    m_boostTimer.Update(dt);
    m_startTimer.Update(dt);
    // Checked after both timers have ticked, so the restarted dash does not lose this update's
    // time.
    if (!m_started && m_startTimer.GetRemaining() <= 0.0f) {
        StartBoost();
        m_boostTimer.Restart();
    }
}

StateMachineState* BoostState::Next() {
    // Tested first, so a hit on the dash's last update still bonks.
    if (m_player->IsHit()) return new BonkPauseState(m_player);
    if (m_started && m_boostTimer.GetRemaining() <= 0.0f) return new RunningState(m_player);
    return nullptr;
}

void BoostState::Exit() { m_player->SetVelocity(MoveRunSpeed(), 0.0f); }
