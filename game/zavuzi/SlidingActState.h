#pragma once
// A slide: lasts while down is held or a ceiling is overhead, where a hit or
// a move state that cannot act does not stand the runner up. Kick turns it
// into a slide-kick (or a plain kick once out from under a ceiling).

#include "game/zavuzi/PlayerActState.h"

class SlidingActState : public PlayerActState {
public:
    explicit SlidingActState(Player* player) : PlayerActState(player) {}

    // Act state Sliding, the animation; the retro worlds' slide sound.
    bool Enter() override;
    void Update(float) override {}
    StateMachineState* Next() override;
};
