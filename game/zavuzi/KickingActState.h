#pragma once
// A kick: lasts one beat of the game clock, or the time a slide-kick had
// left when the runner stood up into it. Kick pressed as it runs out chains
// the next one; holding down with the slide-kick unlocked drops into one.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerActState.h"

class KickingActState : public PlayerActState {
public:
    // duration in seconds; 0 means one beat of the game beat clock (0 without a clock).
    KickingActState(Player* player, float duration);

    // Act state Kicking, the animation, the timer restarted.
    bool Enter() override;
    // Advances the timer by dt seconds.
    void Update(float dt) override;
    StateMachineState* Next() override;

    const CountdownTimer& GetTimer() const { return m_timer; }

private:
    CountdownTimer m_timer;
};

// The given kick duration, or one beat of the game beat clock for 0.
float KickDuration(float duration);
