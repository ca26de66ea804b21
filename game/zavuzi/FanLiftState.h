#pragma once
// The lift of a fan beat under the runner. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatInstance;

class FanLiftState : public PlayerMoveState {
public:
    // beat instances not owned.
    FanLiftState(Player* player, BeatInstance* fan, int kind) : PlayerMoveState(player), m_fan(fan), m_kind(kind) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveFanLift);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    BeatInstance* m_fan = nullptr;
    int m_kind = 0;
};
