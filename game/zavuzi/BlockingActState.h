#pragma once
// A block: lasts while block is held, also on a rail. While it lasts the
// player's body takes part in collisions, so the beats it touches are blocked.

#include "game/zavuzi/PlayerActState.h"

class BlockingActState : public PlayerActState {
public:
    explicit BlockingActState(Player* player) : PlayerActState(player) {}

    // The body enabled, act state Blocking, the animation.
    bool Enter() override;
    void Update(float) override {}
    StateMachineState* Next() override;
    // The body disabled again.
    void Exit() override;
};
