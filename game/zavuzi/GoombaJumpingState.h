#pragma once
// The bounce off a beat the runner landed on (a bounce or a super bounce):
// the rise is blended onto the ideal arc through the beat, and at its apex
// the runner takes the ideal arc's velocity and flies on freely.

#include "game/zavuzi/PlayerMoveState.h"
#include "game/zavuzi/TrajectoryBlend.h"

class BeatFace;

class GoombaJumpingState : public PlayerMoveState {
public:
    // player not owned; bounceType 1 bounce, 2 super bounce (others launch
    // nothing); takes a reference on bounce (may be null), Enter releases it.
    GoombaJumpingState(Player* player, int bounceType, BeatFace* bounce);
    ~GoombaJumpingState() override;

    bool Enter() override;
    void Update(float dt) override;
    StateMachineState* Next() override;
    // Gravity back to normal; the player's bounce type and instance cleared.
    void Exit() override;

    const TrajectoryBlend& GetBlend() const { return m_blend; }
    // The ideal arc's velocity has been taken over at the apex.
    bool IsHandedOver() const { return m_handedOver; }

private:
    void ReleaseBounce();

    int m_bounceType;
    bool m_handedOver = false;
    TrajectoryBlend m_blend;
    BeatFace* m_bounce;
};
