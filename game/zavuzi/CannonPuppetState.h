#pragma once
// The runner taken over by the end cannon: the approach, the jump into the
// cannon, the time inside while the cannon turns up from 135 degrees, and the
// wait before aiming. The cannon stage (Player::GetCannonStage) says which:
// 1 approaching (the cannon beat sets it), 2 inside and 3 aiming (set here).

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class BeatFace;

class CannonPuppetState : public PlayerMoveState {
public:
    // cannon: the player's cannon beat (not owned, may be null: nothing is
    // placed or turned then); the base is the player's beat manager's.
    CannonPuppetState(Player* player, BeatFace* cannon);

    bool Enter() override;
    void Update(float dt) override;
    // Aiming 3.0 s after stage 3 began.
    StateMachineState* Next() override;

    int GetStepCount() const { return m_stepCount; }

private:
    // Gravity and motion as when running.
    void OrdinaryPhysics(float dt);
    void UpdateApproach(float dt);
    void UpdateInside(float dt);

    BeatFace* m_cannon = nullptr;
    BeatFace* m_cannonBase = nullptr;
    bool m_jumpedIn = false;
    bool m_inside = false;
    bool m_lastGrounded = false;
    CountdownTimer m_jumpInTimer;
    CountdownTimer m_approachTimer;
    CountdownTimer m_insideTimer;
    CountdownTimer m_turnTimer;
    CountdownTimer m_waitTimer;
    int m_stepCount = 0;
};
