// The four rail states share the rail feedback and its stops.

#include "game/sound/SoundManager.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/JumpingState.h"
#include "game/zavuzi/PhysicsProbes.h"
#include "game/zavuzi/PlayerInput.h"
#include "game/zavuzi/RailDroppingState.h"
#include "game/zavuzi/RailFeedback.h"
#include "game/zavuzi/RailHangingState.h"
#include "game/zavuzi/RailPullingUpState.h"
#include "game/zavuzi/RailRunningState.h"
#include "game/zavuzi/RunningState.h"

namespace {

constexpr float kRailHangOffset = 1.6f;
// Steps without contact that are ridden through: at 1 or 2 the runner stays on the rail, at 3 it
// leaves.
constexpr int kRailGraceSteps = 2;
// Compared with every step of the pull-up in which jump was held, consecutive or not. Held for 3
// steps when the timer ends gives a jump, 4 gives the grind.
constexpr int kShortPullSteps = 3;

// Nothing solid from half a unit above the feet to one unit ahead and half a unit below.
bool IsDropClear(const Player& player) {
    // For a runner at (10, 4) the ray goes from (10, 4.5) to (11, 3.5), a slanted line and not a
    // box.
    const b2Vec2 p = player.GetPosition2D();
    SolidProbe probe;
    CastProbe(&probe, b2Vec2(p.x, p.y + 0.5f), b2Vec2(p.x + 1.0f, p.y - 0.5f));
    return !probe.HasHit();
}

// A loop that is fading out counts as not playing, so the ride starts it again instead of letting
// it die away.
bool IsBeatLoopPlaying() {
    const SoundManager* sound = SoundManager::Instance();
    return sound != nullptr && sound->IsBeatLoopActive() && !sound->IsBeatLoopFading();
}

}  // namespace

bool RailRunningState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveRailRunning);
    player.UpdateAnimation();
    player.SetVelocity(MoveRunSpeed(), player.GetVelocity().y);
    m_lastSlope = player.GetRailSlope();
    // From below with the loop still going, the ride goes on without a new start.
    if (!(player.railSound && IsBeatLoopPlaying())) StartRailFeedback(player.GetIndex());
    // Both flags are used up here. Left set, they would make a later hang skip its 1.6 shift and
    // its feedback start.
    player.railOffsetPending = false;
    player.railSound = false;
    return true;
}

void RailRunningState::Update(float dt) {
    Player& player = *m_player;
    player.ApplyAcceleration(dt);
    player.RailRunStep(dt);
    // The animation is chosen again only when the slope changes, not on each step.
    if (player.GetRailSlope() != m_lastSlope) {
        player.UpdateAnimation();
        m_lastSlope = player.GetRailSlope();
    }
    RepeatRailRumble(dt);
}

StateMachineState* RailRunningState::Next() {
    Player& player = *m_player;
    const int slot = player.GetIndex();
    // The order decides between requests in the same step: interrupt, jump, drop, then loss of the
    // rail. Every exit except the drop stops the feedback.
    if (StateMachineState* interrupt = CheckInterrupts()) {
        StopRailFeedback(slot);
        return interrupt;
    }
    if (player.IsGrounded() && HasJumpRequest(player)) {
        StopRailFeedback(slot);
        return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    }
    // The feedback is left running on purpose: railSound tells the hanging state not to start it
    // again, and railOffsetPending tells it not to shift the runner.
    if (IsSlideHeld(slot) && IsDropClear(player)) {
        player.railOffsetPending = true;
        player.railSound = true;
        return new RailDroppingState(m_player);
    }
    if (!player.HasRailContact() && player.GetStepsWithoutRailContact() > kRailGraceSteps) {
        StopRailFeedback(slot);
        return new RunningState(m_player);
    }
    return nullptr;
}

bool RailHangingState::Enter() {
    Player& player = *m_player;
    player.SetMoveState(kMoveRailHanging);
    player.UpdateAnimation();
    player.SetVelocity(MoveRunSpeed(), 0.0f);
    m_lastSlope = player.GetRailSlope();
    // Without the pending flag the runner is lifted by 1.6 units, say from y = 5 to 6.6. After a
    // drop from the top the flag is set, so it is only cleared and the position stays as it is.
    if (!player.railOffsetPending) {
        const b2Vec2 p = player.GetPosition2D();
        player.SetPosition2D(p.x, p.y + kRailHangOffset);
    } else {
        player.railOffsetPending = false;
    }
    if (!player.railSound) StartRailFeedback(player.GetIndex());
    player.railSound = true;
    return true;
}

void RailHangingState::Update(float dt) {
    Player& player = *m_player;
    RepeatRailRumble(dt);
    player.RailHangStep(dt);
    if (player.GetRailSlope() != m_lastSlope) {
        player.UpdateAnimation();
        m_lastSlope = player.GetRailSlope();
    }
}

StateMachineState* RailHangingState::Next() {
    Player& player = *m_player;
    const int slot = player.GetIndex();
    if (StateMachineState* interrupt = CheckInterrupts()) {
        StopRailFeedback(slot);
        // Marks the 1.6 offset of the hang as still to be settled by whichever state comes next,
        // as DropOff does.
        player.railOffsetPending = true;
        return interrupt;
    }
    // A fresh press of jump or slide wins over a held up, so the runner lets go even while up is
    // down.
    if (WasJumpPressed(slot) || WasSlidePressed(slot)) return DropOff();
    if (IsUpHeld(slot)) {
        // The rumble and loop carry on through the pull-up; the running state sees this flag and
        // does not start them anew if the loop still plays.
        player.railSound = true;
        return new RailPullingUpState(m_player);
    }
    if (player.HasRailContact() || player.GetStepsWithoutRailContact() <= kRailGraceSteps) return nullptr;
    return DropOff();
}

StateMachineState* RailHangingState::DropOff() {
    Player& player = *m_player;
    player.leftRail = true;
    player.ClearRailContact();
    // Forward speed is kept and the fall starts at half the run speed: a run speed of 10 gives -5.
    player.SetVelocity(player.GetVelocity().x, -0.5f * MoveRunSpeed());
    if (!player.railSound) StartRailFeedback(player.GetIndex());
    player.railOffsetPending = true;
    // The running state moves the runner back down and ends the feedback.
    return new RunningState(m_player);
}

bool RailPullingUpState::Enter() {
    m_player->SetMoveState(kMoveRailPullingUp);
    m_player->UpdateAnimation();
    m_timer.Start(GetRailPullUpTime());
    return true;
}

void RailPullingUpState::Update(float dt) {
    const float duration = m_timer.GetDuration();
    // Taken before the timer advances, so it is the progress at the start of the step: with 0.2 s
    // left of 0.5 s it is 0.6. A zero duration counts as complete and avoids the division.
    const float progress = duration > 0.0f ? (duration - m_timer.GetRemaining()) / duration : 1.0f;
    m_player->RailPullUpStep(dt, progress);
    m_timer.Update(dt);
    if (IsJumpHeld(m_player->GetIndex())) ++m_pullCount;
}

StateMachineState* RailPullingUpState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) {
        StopRailFeedback(m_player->GetIndex());
        return interrupt;
    }
    if (m_timer.GetRemaining() > 0.0f) return nullptr;
    // A short press is a jump off the top; the rumble runs on until the landing.
    if (IsJumpHeld(m_player->GetIndex()) && m_pullCount <= kShortPullSteps)
        return new JumpingState(m_player, MoveRunSpeed(), Tuning::PlayerJumpVelocityY);
    return new RailRunningState(m_player);
}

bool RailDroppingState::Enter() {
    m_player->SetMoveState(kMoveRailDropping);
    m_player->UpdateAnimation();
    m_timer.Start(GetRailDropTime());
    return true;
}

void RailDroppingState::Update(float dt) {
    m_player->RailDropStep(dt);
    m_timer.Update(dt);
}

StateMachineState* RailDroppingState::Next() {
    if (StateMachineState* interrupt = CheckInterrupts()) {
        StopRailFeedback(m_player->GetIndex());
        return interrupt;
    }
    // The drop ends by time alone; rail contact is not asked for here, and the hanging state
    // checks it from its own Next on.
    if (m_timer.GetRemaining() > 0.0f) return nullptr;
    return new RailHangingState(m_player);
}
