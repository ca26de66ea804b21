#pragma once
// The run-in at the start of a level: the runner waits at the from point
// until the next bar, then runs in at run speed to the target point and
// hands over to a count-in or straight to running.

#include <box2d/b2_math.h>

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/PlayerMoveState.h"

class RunningInState : public PlayerMoveState {
public:
    // player not owned; from and to in world units.
    RunningInState(Player* player, const b2Vec2& from, const b2Vec2& to)
        : PlayerMoveState(player), m_from(from), m_to(to) {}

    bool Enter() override;
    void Update(float dt) override;
    // At the target x: StartingState, BossStartingState (boss level of world 4) or RunningState.
    StateMachineState* Next() override;
    // The retro stem and the level's intro recorded as seen, unless the machine finished.
    void Exit() override;

    const b2Vec2& GetFrom() const { return m_from; }
    const b2Vec2& GetTo() const { return m_to; }
    bool HasArrived() const { return m_arrived; }

private:
    CountdownTimer m_timer;
    b2Vec2 m_from;
    b2Vec2 m_to;
    bool m_arrived = false;
    bool m_lastGrounded = false;
};
