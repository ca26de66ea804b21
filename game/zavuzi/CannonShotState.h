#pragma once
// The flight out of the end cannon. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class CannonShotState : public PlayerMoveState {
public:
    // player not owned.
    explicit CannonShotState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveCannonShot);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
