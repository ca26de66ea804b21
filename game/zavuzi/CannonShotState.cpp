/*
 * Flies the player out of the cannon and settles the end of the flight. Enter sets the launch
 * velocity and forecasts from it whether the target will be hit; that answer, not a contact test,
 * later decides the outcome. Update moves the player each step until the stage says the target is
 * reached, when Resolve runs once.
 */
#include "game/zavuzi/CannonShotState.h"

#include <cmath>

#include "game/levels/GameRandom.h"
#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CannonFlight.h"
#include "game/zavuzi/PlayerInput.h"

namespace {
constexpr int kStageTargetReached = 5;
constexpr int kStageMissed = 6;
constexpr float kTargetBelow = 1.5f;  // the target's y under the muzzle
// A miss this close above the target's y bounces back off it.
constexpr float kBounceReach = 0.5f;
constexpr float kBounceBackSpeed = -4.26f;
constexpr float kKnockUp = 16.0f;
constexpr int kFirstMissSound = 39;  // 39 to 42
constexpr int kMissSoundCount = 4;
constexpr float kMissVolume = 0.65f;
}  // namespace

bool CannonShotState::Enter() {
    Player& player = *m_player;
    const float muzzle = Tuning::CannonMuzzleVelocity;
    player.SetVelocity(std::cos(m_angle) * muzzle, std::sin(m_angle) * muzzle);
    player.SetGravityScale(Tuning::CannonGravityCoeff);
    player.SetMoveState(kMoveCannonShot);
    player.UpdateAnimation();
    const b2Vec2 at = player.GetPosition2D();
    m_targetY = at.y - kTargetBelow;
    m_targetX = at.x + Tuning::CannonDistToTarget;
    const float gravityY = player.GetAcceleration().y * Tuning::CannonGravityCoeff;
    // Reads back the velocity set above, so this must come after SetVelocity. Gravity is passed in
    // already scaled by the cannon's coefficient.
    m_willHit = PredictCannonFlight(at, player.GetVelocity(), gravityY, m_targetX, m_targetY).hit;
    if (!m_willHit) {
        player.SetCannonStage(kStageMissed);
        player.cannonInstance = nullptr;
    }
    RumbleSlot(player.GetIndex(), Tuning::RumbleSmallMagnitude, Tuning::RumbleSmallDuration);
    return true;
}

void CannonShotState::Fly(float dt) {
    Player& player = *m_player;
    player.ApplyAcceleration(dt);
    player.Move(dt);
    if (!player.runOver && player.GetPosition2D().y < m_targetY) player.runOver = true;
}

void CannonShotState::Resolve() {
    Player& player = *m_player;
    m_resolved = true;
    if (m_willHit) {
        const Vector4 at = player.GetPosition();
        // Snaps x alone; the height is the one the flight had on arrival.
        player.SetPosition(m_targetX, at.y, at.z);
        player.SetMoveState(kMoveTargetImpact);
        player.UpdateAnimation();
        player.runOver = true;
        RumbleSlot(player.GetIndex(), Tuning::RumbleBigMagnitude, Tuning::RumbleBigDuration);
        return;
    }
    const b2Vec2 velocity = player.GetVelocity();
    // With the target at y 10, a miss arriving at 10.5 or lower is thrown back, and one at 11 is
    // knocked upward and keeps its forward speed.
    if (player.GetPosition2D().y <= m_targetY + kBounceReach) {
        player.SetVelocity(kBounceBackSpeed, velocity.y);
        player.SetMoveState(kMoveTargetMissed);
        player.UpdateAnimation();
    } else {
        player.SetVelocity(velocity.x, velocity.y + kKnockUp);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound(SoundIdToEvent(kFirstMissSound + GameRand() % kMissSoundCount), kMissVolume);
    }
}

void CannonShotState::Update(float dt) {
    const bool reached = m_player->GetCannonStage() == kStageTargetReached;
    // Resolved before flying, so a miss already moves with its new velocity in this step and a hit
    // is not moved past the target.
    if (reached && !m_resolved) Resolve();
    // A hit stays on the target; anything else keeps flying.
    if (!reached || !m_willHit) Fly(dt);
}
