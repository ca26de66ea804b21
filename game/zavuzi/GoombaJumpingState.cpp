/*
 * Plays a bounce in two phases. Enter chooses launch speed and gravity from the bounce type and
 * starts the blend, which then sets the runner's position step by step in Update. Once the blend
 * has stopped, Update gives the runner the ideal velocity a single time and ordinary movement
 * takes over. Until that handover, Next lets only an interrupt or a rail overhead end the state.
 */
#include "game/zavuzi/GoombaJumpingState.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"

GoombaJumpingState::GoombaJumpingState(Player* player, int bounceType, BeatFace* bounce)
    : PlayerMoveState(player), m_bounceType(bounceType), m_bounce(bounce) {
    // The reference spans the time from construction to Enter, because the previous state's Exit
    // may clear the player's own bounce instance in between.
    if (m_bounce != nullptr) m_bounce->AddReference();
}

GoombaJumpingState::~GoombaJumpingState() { ReleaseBounce(); }

void GoombaJumpingState::ReleaseBounce() {
    if (m_bounce != nullptr) m_bounce->DropReference();
    m_bounce = nullptr;
}

bool GoombaJumpingState::Enter() {
    Player& player = *m_player;
    // Running is set and animated first, so a bounce straight out of a bounce of the same type
    // still changes the move state instead of setting the same id again.
    player.SetMoveState(kMoveRunning);
    player.UpdateAnimation();
    int id = kMoveRunning;
    float launchY = 0.0f;
    float scale = 0.0f;
    if (m_bounceType == 1) {
        id = kMoveGoombaJumping;
        launchY = Tuning::PlayerGoombaJumpVelY;
        scale = Tuning::GravityGoombaJump;
    } else if (m_bounceType == 2) {
        id = kMoveGoombaSpring;
        launchY = Tuning::PlayerGoombaSuperJumpVel;
        scale = Tuning::GravityGoombaSuperJump;
    }
    const b2Vec2 launch(player.GetVelocity().x, launchY);
    player.SetVelocity(launch.x, launch.y);
    player.SetGravityScale(scale);
    player.SetMoveState(id);
    player.UpdateAnimation();
    b2Vec2 target = player.GetPosition2D();
    // Without a beat the blend aims at the runner's own position. The beat's position is copied
    // here, so the reference can be dropped below.
    if (m_bounce != nullptr) {
        const Vector4 at = m_bounce->GetPosition();
        target.Set(at.x, at.y);
    }
    m_blend.Init(m_player, target, launch, scale);
    m_handedOver = false;
    ReleaseBounce();
    return true;
}

void GoombaJumpingState::Update(float dt) {
    Player& player = *m_player;
    // Tested before the step: the update in which the blend ends still places the runner on the
    // blend's last point, and the velocity changes hands in the next one.
    if (!m_blend.IsRunning() && !m_handedOver) {
        player.SetVelocity(m_blend.idealVelocity.x, m_blend.idealVelocity.y);
        m_handedOver = true;
    }
    player.ApplyAcceleration(dt);
    if (m_blend.IsRunning()) {
        const b2Vec2 point = m_blend.Step(dt);
        player.SetPosition2D(point.x, point.y);
    } else {
        player.Move(dt);
    }
}

StateMachineState* GoombaJumpingState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) return interrupt;
    Player& player = *m_player;
    // Near the top of the arc, with vertical speed under 1 either way, a short upward cast looks
    // for a rail to grab. This may happen before the handover.
    if (std::fabs(player.GetVelocity().y) < 1.0f && !player.HasRailContact()) {
        const b2Vec2 p = player.GetPosition2D();
        RailProbe probe(m_player);
        if (CastProbe(&probe, p, b2Vec2(p.x, p.y + Tuning::RailAttachDistAbovePos)) && probe.HasHit()) {
            return new RailHangingState(m_player);
        }
    }
    if (!m_handedOver) return nullptr;
    // A new bounce wins over landing. The new state takes its reference in its constructor, before
    // Exit clears the player's instance.
    if (player.GetBounceType() != 0) {
        return new GoombaJumpingState(m_player, player.GetBounceType(), player.GetBounceInstance());
    }
    if (!player.IsGrounded()) return nullptr;
    if (HasJumpRequest(player)) return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    if (!player.HasRailContact()) return new RunningState(m_player);
    return new RailRunningState(m_player);
}

void GoombaJumpingState::Exit() {
    m_player->SetGravityScale(1.0f);
    m_player->SetBounce(0, nullptr);
}
