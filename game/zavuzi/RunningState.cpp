/*
 * Drives the runner on the ground and in short drops: Update moves it and counts its time off the
 * ground, and Next turns that count, the contacts and the input into the following state. The
 * first matching test in Next wins, in the order interrupts, rails, loop, jump, dance, bounce,
 * spring. Enter presets the air time, Update clears it on each grounded step, and Next compares it
 * with the coyote window.
 */
#include "game/zavuzi/RunningState.h"

#include <cmath>

#include "game/levels/CurrentWorld.h"
#include "game/save/SaveGame.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/BeatFace.h"
#include "game/zavuzi/DancingState.h"
#include "game/zavuzi/GoombaJumpingState.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/LoopRunningState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailFeedback.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/SuperJumpingState.h"

namespace {

constexpr float kStepSeconds = 0.017f;
constexpr float kRailOffset = 1.6f;
constexpr float kPerfectReach = 50.0f;
constexpr float kPerfectHover = 2.0f;
constexpr int kLateAnimationSteps = 10;
constexpr float kLoopEntryReach = 0.17777779f;
constexpr float kCeilingHeight = 1.5f;

}  // namespace

bool RunningState::Enter() {
    Player& player = *m_player;
    m_lastGrounded = player.IsGrounded();
    if (!player.IsGrounded()) {
        // Starts one step past the tuned frames: 5 frames give 6 * 0.017 = 0.102 s, which Next
        // reads as time already spent in the air. The step count then starts at 6, so the late
        // animation comes on the fourth airborne step.
        m_airTime = (Tuning::PlayerWileyECoyoteFrames + 1.0f) * kStepSeconds;
        m_airSteps = static_cast<int>(Tuning::PlayerWileyECoyoteFrames + 1.0f);
    } else {
        m_airTime = 0.0f;
        m_airSteps = 0;
    }
    player.SetMoveState(kMoveRunning);
    player.UpdateAnimation();
    // Only the horizontal speed is reset; a fall or rise under way carries on.
    player.SetVelocity(MoveRunSpeed(), player.GetVelocity().y);
    if (player.railOffsetPending) {
        const b2Vec2 position = player.GetPosition2D();
        const b2Vec2 previous = player.GetPreviousPosition2D();
        // Both positions drop by the same 1.6, so the movement between them is unchanged. Clearing
        // the flag keeps the shift from being applied twice.
        player.SetPosition2D(position.x, position.y - kRailOffset);
        player.SetPreviousPosition2D(previous.x, previous.y - kRailOffset);
        player.railOffsetPending = false;
    }
    // A ride on a rail ends here.
    StopRailRumble(player.GetIndex());
    if (SoundManager* sound = SoundManager::Instance()) sound->StopBeatLoopIfPlaying();
    return true;
}

void RunningState::Update(float dt) {
    Player& player = *m_player;
    if (Tuning::DebugPerfectMode) {
        const b2Vec2 p = player.GetPosition2D();
        SolidProbe probe;
        // Casting downwards from 50 above makes the highest solid in reach the nearest hit, and
        // the runner is set 2 above it. CastProbe alone tells only that the ray was cast, so
        // HasHit is needed too; without a hit the height stays.
        if (CastProbe(&probe, b2Vec2(p.x, p.y + kPerfectReach), b2Vec2(p.x, p.y - kPerfectReach)) && probe.HasHit()) {
            player.SetPosition2D(p.x, probe.point.y + kPerfectHover);
        }
    } else {
        player.ApplyAcceleration(dt);
    }
    player.Move(dt);
    if (player.IsGrounded()) {
        m_airTime = 0.0f;
        m_airSteps = 0;
        player.UpdateAnimation();
        m_lastGrounded = true;
        return;
    }
    ++m_airSteps;
    m_airTime += dt;
    // Holding jump has no effect on gravity during a rise. The scale is chosen anew on each
    // airborne step, so letting go brings back 1.
    const bool glide = IsJumpHeld(player.GetIndex()) && player.GetVelocity().y <= 0.0f;
    player.SetGravityScale(glide ? Tuning::GravityGlideCoeff : 1.0f);
    // Short drops keep the run animation.
    if (m_airSteps == kLateAnimationSteps) player.UpdateAnimation();
    m_lastGrounded = false;
}

bool RunningState::HasCeiling() const {
    const int act = m_player->GetActState();
    // Other act states answer false without a cast, so a solid overhead blocks jumps and dances
    // only out of a slide.
    if (act != kActStateSliding && act != kActStateSlideKicking) return false;
    const b2Vec2 p = m_player->GetPosition2D();
    SolidProbe probe;
    return CastProbe(&probe, p, b2Vec2(p.x, p.y + kCeilingHeight)) && probe.HasHit();
}

StateMachineState* RunningState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) return interrupt;
    Player& player = *m_player;
    const int slot = player.GetIndex();
    const bool grounded = player.IsGrounded();
    if (grounded && player.HasRailContact()) return new RailRunningState(m_player);
    // While leftRail is set, a rail touched in the air does not start a hang. Landing or losing
    // the contact clears it, and a later contact can then be caught.
    if (player.leftRail && (grounded || !player.HasRailContact())) player.leftRail = false;
    if (!grounded && player.HasRailContact() && !player.leftRail) return new RailHangingState(m_player);

    // Lets a runner that has just run off an edge still jump; both jump tests below share it.
    const bool mayJump = grounded || m_airTime < CoyoteWindow();
    if (player.loopTypeNow != 0 && player.loopInstance != nullptr) {
        const float loopX = player.loopInstance->GetPosition().x;
        const float x = player.GetPosition().x;
        if (std::fabs(loopX - x) < kLoopEntryReach && (Tuning::LoopAutoEntry || IsUpHeld(slot))) {
            return new LoopRunningState(m_player, player.loopInstance, player.loopTypeNow);
        }
        // Past the loop's x, a fresh press jumps without the ceiling and inside-loop tests that
        // the general jump below must pass.
        if (WasJumpPressed(slot) && x > loopX && mayJump) {
            return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
        }
    }
    // These two block the jump and the dance, but not the bounce or the spring.
    const bool ceiling = HasCeiling();
    const bool insideLoop = IsInsideLoop(player);
    if (HasJumpRequest(player) && !ceiling && !insideLoop && mayJump) {
        return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    }
    // Dancing also needs the intro of world index 1, level index 0 to have been seen.
    if (WasDancePressed(slot) && grounded && !IsRetroWorld(GetCurrentWorldIndex()) && SaveGame::IsIntroSeen(1, 0) &&
        !ceiling && !insideLoop) {
        return new DancingState(m_player);
    }
    // A bounce needs neither input nor ground, but a jump or dance accepted above takes
    // precedence.
    if (player.GetBounceType() != 0) {
        return new GoombaJumpingState(m_player, player.GetBounceType(), player.GetBounceInstance());
    }
    // The spring fires only with up held, and only after the intro of world index 0, level index
    // 12 has been seen.
    if (player.springType != 0 && IsUpHeld(slot) && SaveGame::IsIntroSeen(0, 12)) {
        return new SuperJumpingState(m_player, player.springType, player.springInstance);
    }
    return nullptr;
}
