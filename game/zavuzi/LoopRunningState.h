#pragma once
// The run around a loop. Until its own behaviour is built it
// only takes its id and animation and stays.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatInstance;

class LoopRunningState : public PlayerMoveState {
public:
    // beat instances not owned.
    LoopRunningState(Player* player, BeatInstance* loop, int loopType)
        : PlayerMoveState(player), m_loop(loop), m_loopType(loopType) {}

    bool Enter() override {
        m_player->SetMoveState(kMoveLoopRunning);
        m_player->UpdateAnimation();
        return true;
    }
    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

private:
    BeatInstance* m_loop = nullptr;
    int m_loopType = 0;
};
