/*
 * Drives a runner's height from its x while it crosses a fan. Enter reduces the fan to a start and
 * an end point, Update moves the runner and puts it back on the curve between them, and Next waits
 * for the end x before it picks the following state. Exit then hands the runner back with running
 * speed and normal gravity.
 */
#include "game/zavuzi/FanLiftState.h"

#include "game/sound/SoundId.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/BonkPauseState.h"
#include "game/zavuzi/FanLiftCurve.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RunningState.h"

namespace {
constexpr int kFanSound = 26;
constexpr int kFanVolumeKey = 17;
// Looked for above the tuned attach distance at the lift's end.
constexpr float kRailReachExtra = 0.3f;
}  // namespace

bool FanLiftState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveFanLift);
    player.UpdateAnimation();
    m_maxHeight = Player::GetFanMaxHeight(m_kind);
    const b2Vec2 position = player.GetPosition2D();
    m_startY = position.y;
    m_startX = position.x;
    m_targetY = m_startY;
    m_endX = m_startX;
    if (m_fan != nullptr) {
        const Vector4 fan = m_fan->GetPosition();
        m_targetY = m_maxHeight + fan.y;
        float bounds[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        m_fan->GetBounds(bounds);
        // The fan's x is taken as its left edge: at x 10 with bounds 2 wide, the lift ends at 11.
        m_endX = fan.x + 0.5f * (bounds[2] - bounds[0]);
    }
    // Update and Next use just the copied numbers, so the fan is not needed beyond this point.
    m_fan = nullptr;
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlayOnBeat(SoundIdToEvent(kFanSound), sound->GetLevelVolume(kFanVolumeKey));
    }
    return true;
}

void FanLiftState::Update(float dt) {
    Player& player = *m_player;
    const b2Vec2 before = player.GetPosition2D();
    player.SetPreviousPosition2D(before.x, before.y);
    player.Move(dt);
    const float x = player.GetPosition2D().x;
    // Only the x of Move survives; its y is replaced by the curve's.
    player.SetPosition2D(x, FanLiftY(m_startX, m_endX, m_startY, m_targetY, x));
}

StateMachineState* FanLiftState::Next() {
    Player& player = *m_player;
    if (player.IsHit()) return new BonkPauseState(m_player);
    const b2Vec2 position = player.GetPosition2D();
    // A hit is tested before this, so a bonk can cut the lift short at any x.
    if (position.x < m_endX) return nullptr;
    RailProbe rail(m_player);
    CastProbe(&rail, position, b2Vec2(position.x, position.y + Tuning::RailAttachDistAbovePos + kRailReachExtra));
    if (rail.HasHit()) return new RailHangingState(m_player);
    return new RunningState(m_player);
}

void FanLiftState::Exit() {
    Player& player = *m_player;
    // Clears the vertical speed, which the curve never used, so the next state starts level.
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    player.SetAcceleration(0.0f, Tuning::GravityNormal);
    player.SetGrounded(false);
}
