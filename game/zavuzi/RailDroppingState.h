#pragma once
// The drop from the top of a rail to below it. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailDroppingState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailDroppingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveRailDropping);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
