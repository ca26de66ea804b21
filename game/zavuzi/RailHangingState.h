#pragma once
// Hanging below a rail. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailHangingState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailHangingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveRailHanging);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
