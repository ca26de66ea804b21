#pragma once
// Dropping from the top of a rail to hang below it for the drop time.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailDroppingState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailDroppingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

    const CountdownTimer& GetTimer() const { return m_timer; }

private:
    CountdownTimer m_timer;
};
