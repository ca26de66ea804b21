#pragma once
// A spring pad's super jump. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatInstance;

class SuperJumpingState : public PlayerMoveState {
public:
    // beat instances not owned.
    SuperJumpingState(Player* player, int springType, BeatInstance* spring)
        : PlayerMoveState(player), m_springType(springType), m_spring(spring) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveSuperJumpLow + (m_springType > 1 ? m_springType - 1 : 0));
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    int m_springType = 0;
    BeatInstance* m_spring = nullptr;
};
