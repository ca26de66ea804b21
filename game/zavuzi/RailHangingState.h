#pragma once
// Hanging below a rail: the runner is 1.6 above its running height, moves
// along the rail without gravity and lets go on jump or down, climbs up on
// up, and drops when the rail has been gone for more than two steps.

#include <cstdint>

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailHangingState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailHangingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    // Off the rail downwards at half the run speed; a RunningState takes over.
    StateMachineState* DropOff();

    int32_t m_lastSlope = 0;
};
