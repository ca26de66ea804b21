#pragma once
// The count-in: the runner stands in its start pose until a bar at least one
// beat away, while the run camera trucks in, then runs.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerMoveState.h"

class StartingState : public PlayerMoveState {
public:
    // player not owned.
    explicit StartingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override;
    void Update(float dt) override;
    // RunningState once the count-in has run out.
    StateMachineState* Next() override;
    // The level music and the run truck, unless the machine finished.
    void Exit() override;

    float GetRemaining() const { return m_timer.GetRemaining(); }

private:
    CountdownTimer m_timer;
    bool m_truckSet = false;
};
