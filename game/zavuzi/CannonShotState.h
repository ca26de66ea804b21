#pragma once
// The runner shot from the end cannon. Whether it hits the target is
// predicted at the shot; a predicted miss sets the cannon stage to 6 at once.
// Reaching the target (stage 5, set by the target beat) snaps a hit onto the
// target, and bounces a miss back or knocks it up. Ids 26 in flight, 27 on
// the target, 28 bounced back. Lasts until the level ends.

#include "game/zavuzi/Player.h"
#include "game/zavuzi/PlayerMoveState.h"

class CannonShotState : public PlayerMoveState {
public:
    // angle in radians, from the aim.
    CannonShotState(Player* player, float angle) : PlayerMoveState(player), m_angle(angle) {}

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override { return nullptr; }

    bool WillHit() const { return m_willHit; }
    float GetTargetX() const { return m_targetX; }
    float GetTargetY() const { return m_targetY; }

private:
    void Fly(float dt);
    void Resolve();

    float m_angle = 0.0f;
    float m_targetY = 0.0f;
    float m_targetX = 0.0f;
    bool m_willHit = false;
    bool m_resolved = false;
};
