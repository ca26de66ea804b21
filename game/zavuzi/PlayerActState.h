#pragma once
// The base of the act states: what the runner does besides moving (nothing,
// a slide, a kick, a block or a slide-kick). The act machine runs after the
// move machine in every step; the acts read the player's input slot, its
// move-state id and the intros seen in the save game, which unlock each act.

#include "game/zavuzi/clock/StateMachineState.h"

class Player;

class PlayerActState : public StateMachineState {
public:
    // player not owned; it outlives the state.
    explicit PlayerActState(Player* player) : m_player(player) {}

    // The shared first test of every act's Next: a new IdleActState when the
    // runner is hit or its move state cannot act (a block stays on a rail),
    // null when the act may go on or already is Idle.
    StateMachineState* CheckForcedIdle();

protected:
    // CheckForcedIdle's verdict without making the state.
    bool IsForcedIdle() const;
    // A level tile within 1.5 above the runner's feet.
    bool IsUnderCeiling() const;
    int MoveState() const;
    bool IsSlideHeld() const;
    bool WasKickPressed() const;
    bool IsBlockHeld() const;

    Player* m_player;
};

// The intros that unlock the acts.
bool IsSlideUnlocked();
bool IsSlideWhileJumpingUnlocked();
bool IsKickUnlocked();
bool IsBlockUnlocked();
bool IsSlideKickUnlocked();
