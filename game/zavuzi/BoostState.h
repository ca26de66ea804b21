#pragma once
// A boost beat's dash: a short wait for the next beat, then one bar at twice
// the run speed, jumps and glides allowed, then running again at the run
// speed. Ids 20 on the ground, 21 in the air.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BoostState : public PlayerMoveState {
public:
    // player not owned.
    explicit BoostState(Player* player) : PlayerMoveState(player) {}

    // Times the start by the next beat of the game beat clock, plays the
    // boost sound on the beat and rumbles.
    bool Enter() override;
    void Update(float dt) override;
    // A hit bonks; the bar run out runs.
    StateMachineState* Next() override;
    // Back to the run speed.
    void Exit() override;

    bool IsStarted() const { return m_started; }

private:
    void StartBoost();

    CountdownTimer m_boostTimer;
    CountdownTimer m_startTimer;
    bool m_started = false;
};
