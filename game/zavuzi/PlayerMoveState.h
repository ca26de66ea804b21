#pragma once
// The base of the runner's move states (how its body moves: running in,
// counting in, running, jumping, rails, loops, fans, springs, dances,
// cannons, bonks), their ids and display names, the interrupt check most
// states make first in Next, and the values they all compute the same way.
// Main thread only.

#include "game/levels/PlayerStateIds.h"
#include "game/zavuzi/clock/StateMachineState.h"

class Player;

constexpr int kMoveStateNameCount = 28;  // ids 0..27 have a table entry

// The debug overlay's name of a move-state id; "" for ids without one
// (outside 0..27, and the unnamed ones).
const char* GetMoveStateName(int id);

// Animation sets of the character animator.
enum AnimationSetId : int {
    kAnimNone = -1,
    kAnimStartPose = 0,
    kAnimRun = 1,
    kAnimJump = 2,
    kAnimFloat = 4,
    kAnimTransport = 5,
    kAnimSlide = 6,
    kAnimKick = 7,
    kAnimSuperJump = 8,
    kAnimSuperJumpHigh = 9,
    kAnimSuperJumpLong = 10,
    kAnimBlock = 11,
    kAnimSlideJump = 13,
    kAnimSlideKick = 14,
    kAnimRailGrind = 15,
    kAnimRailGrindUp = 16,
    kAnimRailGrindDown = 17,
    kAnimRailDropDown = 18,
    kAnimRailHang = 19,
    kAnimRailHangUp = 20,
    kAnimRailHangDown = 21,
    kAnimRailPullUp = 22,
    kAnimRailTuck = 23,
    kAnimRailDuck = 24,
    kAnimJumpKick = 25,
    kAnimDance = 26,
    kAnimCannonIn = 27,
    kAnimCannonOut = 28,
    kAnimTargetImpact = 29,
};

// The set shown for a move and act id, the grounded flag, the rail slope
// (-1, 0, 1) and the vertical velocity; kAnimNone hides the runner.
int ChooseAnimationSet(int moveState, int actState, bool grounded, int railSlope, float velocityY);
// The frame a change of set starts at: the current frame between the kick
// sets (7, 14, 25), else 0.
int AnimationStartFrame(int currentSet, int chosenSet, int currentFrame);

class PlayerMoveState : public StateMachineState {
public:
    // player not owned.
    explicit PlayerMoveState(Player* player) : m_player(player) {}

    // The shared interrupts, first rule that applies: the end cannon, a hit,
    // a fall out of the level, the level end, a fan, a boost. A new state or
    // null; a fall after the run is over finishes the machine instead.
    StateMachineState* CheckInterrupts();
    // A new bonk pause for the same player.
    virtual StateMachineState* CreateBonkState();
    // A new level end for the same player.
    virtual StateMachineState* CreateDefaultState();

    Player* GetPlayer() const { return m_player; }

protected:
    Player* m_player;
};

// The values the move states share; each is computed where it is used.
// Units per second along x.
float MoveRunSpeed();
// Seconds until the game beat clock's next bar or beat; 0 without a clock.
float TimeToNextBar();
float TimeToNextBeat();
// Seconds of air time after leaving the ground in which a jump still counts.
float CoyoteWindow();
// Jump pressed this step, or held for at most 3 steps before it.
bool HasJumpRequest(const Player& player);
// "Loop - Auto Entry", a current or previous loop, a loop instance, and the
// runner no lower than 0.125 under the loop.
bool IsInsideLoop(const Player& player);
// The music stem of a retro level (world 5 or 6); -1 elsewhere.
int RetroStemForLevel(int world, int level);
// Switches the level music to the retro stem of the current level, when it has one.
void SwitchRetroStem();
// Plays the sound at once at level volume key; nothing without a sound manager.
void PlayMoveSound(int soundId, int volumeKey);
