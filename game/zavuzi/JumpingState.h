#pragma once
// A jump: launched at a velocity, at least four steps long, gliding while
// jump is held on the way down, caught by rails and bounces, and ended by
// a landing (with a buffered jump taken at once).

#include "game/zavuzi/PlayerMoveState.h"

class JumpingState : public PlayerMoveState {
public:
    // player not owned; the launch velocity in units per second.
    JumpingState(Player* player, float vx, float vy) : PlayerMoveState(player), m_launchX(vx), m_launchY(vy) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    // Gravity back to normal; the jumping flag cleared.
    void Exit() override;

private:
    float m_launchX;
    float m_launchY;
    int m_steps = 0;
};
