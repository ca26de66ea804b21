#pragma once
// Inside the end cannon, aiming. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class CannonAimingState : public PlayerMoveState {
public:
    // player not owned.
    explicit CannonAimingState(Player* player) : PlayerMoveState(player) {}

    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
