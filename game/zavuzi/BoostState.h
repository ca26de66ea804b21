#pragma once
// A boost beat's dash, on the ground or in the air. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BoostState : public PlayerMoveState {
public:
    // player not owned.
    explicit BoostState(Player* player) : PlayerMoveState(player) {}

    bool Enter() override {
        m_player->SetMoveState(m_player->IsGrounded() ? kMoveBoostGround : kMoveBoostAir);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }
};
