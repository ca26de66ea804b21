#pragma once
// A dance on the ground. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class DancingState : public PlayerMoveState {
public:
    // player not owned.
    explicit DancingState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveDancing);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
