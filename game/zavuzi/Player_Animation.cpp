// The animation set the runner shows for its move and act states.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

namespace {

// The columns Idle, Sliding, Kicking, Blocking, SlideKicking; Idle is filled in by the caller.
constexpr int kGroundActs[5] = {kAnimRun, kAnimSlide, kAnimKick, kAnimBlock, kAnimSlideKick};
// Indexed by act like kGroundActs, but slot 0 is used as it stands: an idle act in a jump shows
// kAnimJump.
constexpr int kJumpActs[5] = {kAnimJump, kAnimSlideJump, kAnimJumpKick, kAnimJump, kAnimSlideKick};
constexpr int kSpringActs[5] = {kAnimSuperJump, kAnimSlide, kAnimJumpKick, kAnimJump, kAnimSlideKick};

bool IsKickSet(int set) { return set == kAnimKick || set == kAnimSlideKick || set == kAnimJumpKick; }

// Reads only the sign of railSlope, so 1 and 5 choose alike and exactly 0 is flat.
int BySlope(int railSlope, int up, int flat, int down) {
    if (railSlope > 0) return up;
    return railSlope < 0 ? down : flat;
}

}  // namespace

// Decides by move state first; the act state counts only in the states that look it up in one of
// the three tables. Rail, cannon, target and start states ignore it. The result depends on the
// arguments alone, so UpdateAnimation can call it every frame and compare.
int ChooseAnimationSet(int moveState, int actState, bool grounded, int railSlope, float velocityY) {
    // An act outside the five known ones counts as idle, which keeps the table lookups below
    // within their bounds. The tables rely on the act values running from 0 to 4 in column order.
    const int act = actState >= kActStateIdle && actState <= kActStateSlideKicking ? actState : kActStateIdle;
    const int runOrFloat = grounded ? kAnimRun : kAnimFloat;
    switch (moveState) {
        case kMoveRunning:
            return act == kActStateIdle ? runOrFloat : kGroundActs[act];
        case kMoveJumping:
        case kMoveGoombaJumping:
            return kJumpActs[act];
        case kMoveSuperJumpLow:
        case kMoveSuperJumpHigh:
        case kMoveSuperJumpLong:
        case kMoveGoombaSpring: {
            // An act wins over the flight phase: a kick during a spring shows its kick set whether
            // the runner is rising or falling.
            if (act != kActStateIdle) return kSpringActs[act];
            // Once the runner falls, the four spring states look the same; their own sets are for
            // rising and for a vertical speed of exactly 0.
            if (velocityY < 0.0f) return kAnimFloat;
            if (moveState == kMoveSuperJumpHigh) return kAnimSuperJumpHigh;
            return moveState == kMoveSuperJumpLong ? kAnimSuperJumpLong : kAnimSuperJump;
        }
        case kMoveFanLift:
            return act == kActStateIdle ? kAnimFloat : kGroundActs[act];
        case kMoveBoostGround:
            // Slot 0 is used directly here, so an idle boost on the ground shows kAnimRun even
            // when grounded is false.
            return kGroundActs[act];
        case kMoveBoostAir:
            return act == kActStateIdle ? kAnimJump : kGroundActs[act];
        case kMoveRailRunning:
            return BySlope(railSlope, kAnimRailGrindUp, kAnimRailGrind, kAnimRailGrindDown);
        case kMoveRailHanging:
            return BySlope(railSlope, kAnimRailHangUp, kAnimRailHang, kAnimRailHangDown);
        case kMoveStarting:
            return kAnimStartPose;
        case kMoveTransporting:
        case kMoveBonkPause:
        case kMoveTargetMissed:
            return kAnimTransport;
        case kMoveRailPullingUp:
            return kAnimRailPullUp;
        case kMoveRailDropping:
            return kAnimRailDropDown;
        case kMoveRailTucked:
            return kAnimRailTuck;
        case kMoveRailDucked:
            return kAnimRailDuck;
        case kMoveVictory:
        case kMoveLoopRunning:
            return kAnimRun;
        case kMoveDancing:
            return kAnimDance;
        case kMoveCannonJumpIn:
            return kAnimCannonIn;
        case kMoveCannonInside:
            return kAnimNone;  // hidden inside the cannon
        case kMoveCannonShot:
            return kAnimCannonOut;
        case kMoveTargetImpact:
            return kAnimTargetImpact;
        default:
            // Running in, the cannon puppet and unknown ids.
            return runOrFloat;
    }
}

int AnimationStartFrame(int currentSet, int chosenSet, int currentFrame) {
    // A kick that goes from the ground to the air keeps its timing.
    return IsKickSet(currentSet) && IsKickSet(chosenSet) ? currentFrame : 0;
}

void Player::UpdateAnimation() {
    const int set = ChooseAnimationSet(m_moveState, m_actState, m_grounded, m_railSlope, m_velocity.y);
    // Leaving early keeps a looping or half-played set going; calling Play each frame would
    // restart it each frame.
    if (set == m_animationId) return;
    // The frame is read before Play replaces the set. Going from kAnimKick at frame 7 to
    // kAnimJumpKick starts at 7, while going from kAnimRun to kAnimKick starts at 0.
    const int startFrame = AnimationStartFrame(m_animationId, set, IsKickSet(set) ? m_animator.GetCurrentFrame() : 0);
    m_animator.Play(set, startFrame);
    m_animationId = set;
}
