#pragma once
// The bounce off a beat the runner landed on. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatInstance;

class GoombaJumpingState : public PlayerMoveState {
public:
    // beat instances not owned.
    GoombaJumpingState(Player* player, int bounceType, BeatInstance* bounce)
        : PlayerMoveState(player), m_bounceType(bounceType), m_bounce(bounce) {}

    bool Enter() override {
        m_player->SetMoveState(m_bounceType == 2 ? kMoveGoombaSpring : kMoveGoombaJumping);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    int m_bounceType = 0;
    BeatInstance* m_bounce = nullptr;
};
