#pragma once
// Running along the ground (and short drops off it): gravity, the coyote
// window, the glide, and the tests for jumps, rails, loops, dances, bounces
// and springs.

#include "game/zavuzi/PlayerMoveState.h"

class RunningState : public PlayerMoveState {
public:
    // player not owned.
    explicit RunningState(Player* player) : PlayerMoveState(player) {}

    // Entered in the air, no coyote jump is granted.
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;

    float GetAirTime() const { return m_airTime; }

private:
    // A solid within 1.5 units above a sliding runner.
    bool HasCeiling() const;

    float m_airTime = 0.0f;
    int m_airSteps = 0;
    bool m_lastGrounded = false;
};
