/*
 * Takes a runner through the end cannon, with the player's cannon stage as the switch. Update
 * branches on it: stage 1 waits and then jumps, stage 2 holds the player on the cannon while it
 * turns, and stage 3 counts down until Next hands over to the aiming state. The steps that end
 * stages 1 and 2 write the next stage to the player, so the following Update takes the new branch.
 * Each timer advances in its own stage alone, which lets Enter start two of them early.
 */
#include "game/zavuzi/CannonPuppetState.h"

#include "game/levels/AnimatedModel.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/CannonAimingState.h"
#include "game/zavuzi/RunnerBeats.h"

namespace {
constexpr float kApproachSeconds = 0.375f;
constexpr float kJumpInSeconds = 0.1875f;
constexpr float kInsideSeconds = 1.0f;
constexpr float kTurnSeconds = 0.75f;
constexpr float kWaitSeconds = 3.0f;
constexpr float kJumpInLift = 1.25f;  // of the jump velocity
constexpr float kStartTurnDegrees = 135.0f;
constexpr int kLookGroup = 3;
constexpr int kLoadedLook = 0;
constexpr int kAimingLook = 1;
constexpr int kJumpInSound = 47;
constexpr float kJumpInVolume = 0.35f;
constexpr int kInsideSound = 14;
constexpr float kInsideVolume = 0.15f;

void PlayNow(int soundId, float volume) {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySound(SoundIdToEvent(soundId), volume);
}

}  // namespace

CannonPuppetState::CannonPuppetState(Player* player, BeatFace* cannon)
    : PlayerMoveState(player), m_cannon(cannon), m_cannonBase(GetRunnerBeats().GetCannonBase(player->GetIndex())) {}

bool CannonPuppetState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveCannonPuppet);
    player.UpdateAnimation();
    m_stepCount = 0;
    m_lastGrounded = player.IsGrounded();
    m_approachTimer.Start(kApproachSeconds);
    // Started here but updated in stage 3 alone, so the full 3 seconds are still left when that
    // stage begins.
    m_waitTimer.Start(kWaitSeconds);
    if (m_cannonBase != nullptr) {
        if (AnimatedModel* model = m_cannonBase->GetCurrentPart()) model->PlayClip(0, 0);
    }
    return true;
}

void CannonPuppetState::OrdinaryPhysics(float dt) {
    m_player->ApplyAcceleration(dt);
    m_player->Move(dt);
}

void CannonPuppetState::UpdateApproach(float dt) {
    Player& player = *m_player;
    m_approachTimer.Update(dt);
    if (m_approachTimer.GetRemaining() > 0.0f) {
        OrdinaryPhysics(dt);
        return;
    }
    // Advanced before the start below, so the step that begins the jump takes nothing off its
    // 0.1875 s.
    m_jumpInTimer.Update(dt);
    if (!m_jumpedIn) {
        // Done once, under m_jumpedIn: setting the velocity again on later steps would undo what
        // gravity has taken from the jump.
        player.SetVelocity(MoveRunSpeed(), kJumpInLift * Tuning::PlayerJumpVelocityY);
        m_jumpedIn = true;
        player.SetMoveState(kMoveCannonJumpIn);
        player.UpdateAnimation();
        m_jumpInTimer.Start(kJumpInSeconds);
    }
    OrdinaryPhysics(dt);
    if (m_jumpInTimer.GetRemaining() <= 0.0f) {
        PlayNow(kJumpInSound, kJumpInVolume);
        player.SetCannonStage(2);
        player.cannonInstance = nullptr;
    }
}

void CannonPuppetState::UpdateInside(float dt) {
    Player& player = *m_player;
    m_insideTimer.Update(dt);
    if (!m_inside) {
        player.SetMoveState(kMoveCannonInside);
        player.UpdateAnimation();
        // A cannon with no clips for the loaded look keeps the look it has.
        if (m_cannon != nullptr && m_cannon->GetPartClipCount(0, kLookGroup, kLoadedLook) > 0) {
            m_cannon->SetPartIndex(kLoadedLook);
            m_cannon->SetPartGroup(kLookGroup, false);
        }
        m_insideTimer.Start(kInsideSeconds);
        m_turnTimer.Start(kTurnSeconds);
        m_inside = true;
        PlayNow(kInsideSound, kInsideVolume);
    }
    // The turn timer was started together with the inside timer but stands still until that one
    // runs out, so the stage lasts about 1.0 + 0.75 s.
    if (m_insideTimer.GetRemaining() <= 0.0f) {
        m_turnTimer.Update(dt);
        if (m_turnTimer.GetRemaining() > 0.0f) {
            // q runs from 0 to 1 over the turn: with 0.375 s left of 0.75, q is 0.5 and the cannon
            // stands at 67.5 degrees.
            const float q = 1.0f - m_turnTimer.GetRemaining() / m_turnTimer.GetDuration();
            if (m_cannon != nullptr) m_cannon->SetRotation(Vector4(0.0f, 0.0f, (1.0f - q) * kStartTurnDegrees, 0.0f));
        } else {
            player.SetCannonStage(3);
            player.cannonInstance = nullptr;
            if (m_cannon != nullptr) {
                m_cannon->SetPartIndex(kAimingLook);
                m_cannon->SetPartGroup(kLookGroup, true);
            }
        }
    }
    // No physics runs in this stage, so copying the cannon's position is what holds the player in
    // place.
    if (m_cannon != nullptr) {
        const Vector4 at = m_cannon->GetPosition();
        player.SetPosition2D(at.x, at.y);
    }
}

void CannonPuppetState::Update(float dt) {
    Player& player = *m_player;
    switch (player.GetCannonStage()) {
        case 0:
            OrdinaryPhysics(dt);
            break;
        case 1:
            UpdateApproach(dt);
            break;
        case 2:
            UpdateInside(dt);
            break;
        case 3:
            m_waitTimer.Update(dt);
            break;
        default:
            break;
    }
    const bool grounded = player.IsGrounded();
    if (grounded != m_lastGrounded) player.UpdateAnimation();
    ++m_stepCount;
    m_lastGrounded = grounded;
}

StateMachineState* CannonPuppetState::Next() {
    if (m_player->GetCannonStage() == 3 && m_waitTimer.GetRemaining() <= 0.0f) {
        return new CannonAimingState(m_player, m_cannon, m_cannonBase);
    }
    return nullptr;
}
