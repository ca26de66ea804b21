#pragma once
// Climbing from below a rail onto it for the pull-up time; jump held for at
// most three steps of it ends in a jump off the top.

#include <cstdint>

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailPullingUpState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailPullingUpState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

    const CountdownTimer& GetTimer() const { return m_timer; }
    int GetPullCount() const { return m_pullCount; }

private:
    CountdownTimer m_timer;
    int32_t m_pullCount = 0;  // steps with jump held
};
