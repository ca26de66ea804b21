#pragma once
// The count-in of a boss level of world 4: one bar standing still, then running.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerMoveState.h"

class BossStartingState : public PlayerMoveState {
public:
    // player not owned.
    explicit BossStartingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override;
    void Update(float dt) override { m_timer.Update(dt); }
    // RunningState once the bar has passed.
    StateMachineState* Next() override;

private:
    CountdownTimer m_timer;
};
