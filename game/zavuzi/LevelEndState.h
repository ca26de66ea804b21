#pragma once
// One step at the level end x: decides whether the end cannon follows,
// then running goes on.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerMoveState.h"

class LevelEndState : public PlayerMoveState {
public:
    // player not owned.
    explicit LevelEndState(Player* player) : PlayerMoveState(player) {}

    // Keeps the id of the state before it.
    bool Enter() override;
    void Update(float dt) override;
    // A new RunningState, always.
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
};
