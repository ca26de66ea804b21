#pragma once
// The run-in to the start point at the start of a level. Until the move
// states are built it only keeps where the run-in goes from and to.

#include <box2d/b2_math.h>

#include "game/zavuzi/StateMachineState.h"

class Player;

class RunningInState : public StateMachineState {
public:
    // player not owned; from and to in world units.
    RunningInState(Player* player, const b2Vec2& from, const b2Vec2& to) : m_player(player), m_from(from), m_to(to) {}

    void Update(float) override {}
    StateMachineState* Next() override { return nullptr; }

    Player* GetPlayer() const { return m_player; }
    const b2Vec2& GetFrom() const { return m_from; }
    const b2Vec2& GetTo() const { return m_to; }

private:
    Player* m_player;
    b2Vec2 m_from;
    b2Vec2 m_to;
};
