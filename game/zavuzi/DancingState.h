#pragma once
// A one-beat dance while running on. Holding dance as it ends (with "Dance -
// Variable Length") chains the next one; only the last dance of a chain
// pays, its bonus doubled for each dance before it. A dance cut short pays
// nothing.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class DancingState : public PlayerMoveState {
public:
    // player not owned; chainCount 0 for the first dance of a chain.
    explicit DancingState(Player* player, int chainCount = 0) : PlayerMoveState(player), m_chainCount(chainCount) {}

    // One beat of the game beat clock (0 without one).
    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    // A dance that ran its beat shows the HUD's dance bonus; the last of its
    // chain also pays the bonus into the run record's score.
    void Exit() override;

    int GetChainCount() const { return m_chainCount; }

private:
    CountdownTimer m_danceTimer;
    bool m_chained = false;
    int m_chainCount = 0;
};
