#pragma once
// Grinding along the top of a rail. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class RailRunningState : public PlayerMoveState {
public:
    // player not owned.
    explicit RailRunningState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveRailRunning);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
