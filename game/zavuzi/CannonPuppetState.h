#pragma once
// The run to the end cannon and the jump into it. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatInstance;

class CannonPuppetState : public PlayerMoveState {
public:
    // beat instances not owned.
    CannonPuppetState(Player* player, BeatInstance* cannon) : PlayerMoveState(player), m_cannon(cannon) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveCannonPuppet);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    BeatInstance* m_cannon = nullptr;
};
