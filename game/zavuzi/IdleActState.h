#pragma once
// The resting act: the runner does nothing with its hands and feet. It
// starts a slide, a kick or a block once their intros are seen and the move
// state lets the body act (on a rail only a block).

#include "game/zavuzi/PlayerActState.h"

class IdleActState : public PlayerActState {
public:
    explicit IdleActState(Player* player) : PlayerActState(player) {}

    // Act state Idle, then the animation follows.
    bool Enter() override;
    void Update(float) override {}
    StateMachineState* Next() override;
};
