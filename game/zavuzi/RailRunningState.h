#pragma once
// Grinding along the top of a rail: the runner's rail step follows the rail,
// the animation follows its slope, and the rail rumble repeats. Left by a
// jump, a drop to below (down held with nothing solid just ahead) or by
// running off the rail's end.

#include <cstdint>

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailRunningState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailRunningState(Player* player) : PlayerMoveState(player) {}

    // Starts the rail feedback unless a ride from below goes on with the beat loop playing.
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

private:
    int32_t m_lastSlope = 0;
};
