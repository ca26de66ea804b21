#pragma once
// A kick from a slide: lasts one beat, or the time the kick it came from had
// left. Releasing down outside a ceiling stands the runner up into a kick
// with the rest of the time; at its end the runner slides, blocks or idles.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerActState.h"

class SlideKickingActState : public PlayerActState {
public:
    // duration in seconds; 0 means one beat of the game beat clock (0 without a clock).
    SlideKickingActState(Player* player, float duration);

    // Act state SlideKicking, the animation, the timer restarted.
    bool Enter() override;
    // Advances the timer by dt seconds.
    void Update(float dt) override;
    StateMachineState* Next() override;

    const CountdownTimer& GetTimer() const { return m_timer; }

private:
    CountdownTimer m_timer;
};
