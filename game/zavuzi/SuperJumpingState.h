#pragma once
// A spring pad's super jump (low, high or long): launched upwards, the rise
// blended onto the ideal arc through the pad and placed without collision
// tests, then free flight until a landing, a rail or a bounce.

#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/TrajectoryBlend.h"

class BeatFace;

class SuperJumpingState : public PlayerMoveState {
public:
    // player not owned; springType 1 low, 2 high, 3 long (others launch
    // nothing); takes a reference on spring (may be null), Enter releases it.
    SuperJumpingState(Player* player, int springType, BeatFace* spring);
    ~SuperJumpingState() override;

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    // Gravity back to normal; the player's spring type and instance cleared.
    void Exit() override;

    const TrajectoryBlend& GetBlend() const { return m_blend; }

private:
    void ReleaseSpring();

    int m_springType;
    TrajectoryBlend m_blend;
    BeatFace* m_spring;
};
