/*
 * Flies a free jump and decides how it ends. Enter sets the launch velocity and clears the step
 * counter, Update applies gravity and moves the runner, and Next tests the endings in a fixed
 * order: interrupts, a rail overhead, rail contact, a bounce, then the ground. The order matters
 * because several can hold in the same step.
 */
#include "game/zavuzi/JumpingState.h"

#include <cmath>

#include "game/levels/CurrentWorld.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/GoombaJumpingState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"

namespace {

constexpr int kRetroJumpSound = 52;
constexpr int kRetroJumpVolume = 604;
constexpr int kMinimumSteps = 4;
constexpr int kBufferedJumpSteps = 3;

}  // namespace

bool JumpingState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveJumping);
    player.UpdateAnimation();
    player.SetVelocity(m_launchX, m_launchY);
    player.SetGravityScale(1.0f);
    m_steps = 0;
    if (IsRetroWorld(GetCurrentWorldIndex())) PlayMoveSound(kRetroJumpSound, kRetroJumpVolume);
    // IdleActState reads this flag to refuse a slide in mid-air until that is unlocked.
    player.jumping = true;
    return true;
}

void JumpingState::Update(float dt) {
    Player& player = *m_player;
    // Chosen afresh each step, so letting go of jump brings full gravity back at once.
    const bool glide = IsJumpHeld(player.GetIndex()) && player.GetVelocity().y <= 0.0f;
    player.SetGravityScale(glide ? Tuning::GravityGlideCoeff : 1.0f);
    player.ApplyAcceleration(dt);
    player.Move(dt);
}

StateMachineState* JumpingState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) return interrupt;
    // The first three calls stop here and the fourth goes on, so contacts left from the take-off
    // cannot end the jump. Interrupts are not held back.
    if (++m_steps < kMinimumSteps) return nullptr;
    Player& player = *m_player;
    const int slot = player.GetIndex();
    const float vy = player.GetVelocity().y;
    if (std::fabs(vy) < 1.0f && !player.HasRailContact()) {
        const b2Vec2 p = player.GetPosition2D();
        RailProbe probe(m_player);
        if (CastProbe(&probe, p, b2Vec2(p.x, p.y + Tuning::RailAttachDistAbovePos)) && probe.HasHit()) {
            return new RailHangingState(m_player);
        }
    }
    if (vy > 0.0f) {
        // While rising, the runner grabs a touched rail only once jump is released, and not while
        // leftRail is set.
        if (IsJumpHeld(slot) || !player.HasRailContact() || player.leftRail) return nullptr;
        return new RailHangingState(m_player);
    }
    const bool grounded = player.IsGrounded();
    if (player.HasRailContact() && grounded) {
        // A recent press counts as a buffered jump: held for 3 steps it jumps again, held for 4 it
        // runs on along the rail.
        if (!IsJumpHeld(slot) || player.GetJumpHeldSteps() > kBufferedJumpSteps) return new RailRunningState(m_player);
        return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    }
    // Rail contact without ground means hanging; with leftRail set the checks below still run.
    if (player.HasRailContact() && !player.leftRail) return new RailHangingState(m_player);
    if (player.GetBounceType() != 0) {
        return new GoombaJumpingState(m_player, player.GetBounceType(), player.GetBounceInstance());
    }
    if (!grounded) return nullptr;
    // Inside a loop a jump request is passed over and the runner lands running.
    if (HasJumpRequest(player) && !IsInsideLoop(player)) {
        return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    }
    return new RunningState(m_player);
}

void JumpingState::Exit() {
    m_player->SetGravityScale(1.0f);
    m_player->jumping = false;
}
