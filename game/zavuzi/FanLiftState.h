#pragma once
// The lift of a fan beat under the runner: from its entry over the fan's
// edge it keeps its speed along x and rises on an eased curve to the fan
// kind's height above the fan, reached at the fan's centre; there a rail
// just above catches it, else it runs on.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatFace;

class FanLiftState : public PlayerMoveState {
public:
    // fan: the player's fan beat (not owned, read at Enter, may be null: the
    // lift then ends where it starts); kind 1..3 (Player::GetFanMaxHeight).
    FanLiftState(Player* player, BeatFace* fan, int kind) : PlayerMoveState(player), m_fan(fan), m_kind(kind) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    void Exit() override;

    float GetTargetY() const { return m_targetY; }
    float GetEndX() const { return m_endX; }

private:
    BeatFace* m_fan = nullptr;
    int m_kind = 0;
    float m_startY = 0.0f;
    float m_startX = 0.0f;
    float m_maxHeight = 0.0f;
    float m_endX = 0.0f;
    float m_targetY = 0.0f;
};
