#pragma once
// The act state of a runner doing nothing with its hands and feet.

#include "game/zavuzi/StateMachineState.h"

class Player;

class IdleActState : public StateMachineState {
public:
    // player not owned.
    explicit IdleActState(Player* player) : m_player(player) {}

    // Act state Idle, then the animation follows.
    bool Enter() override;
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    Player* m_player;
};
