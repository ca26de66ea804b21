#pragma once
// The camera states that plan ahead of the runner. Falling predicts where
// and when a runner with nothing close below will land and brings the
// camera's height there along a curve; RailRun holds the height of the rail
// a few steps ahead and blends larger changes through a spring of its own.
// Both snap the lens's x to the runner and set its y themselves, past the
// lens's own y spring.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/CameraState.h"
#include "game/zavuzi/FollowSpring3.h"

class FallingCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 6 and the Run preset over 0.1875 s without its dolly and zoom,
    // which keep what the last preset loaded by any camera left (even one
    // loaded and not applied); the lens's height is the start height, and
    // the fall is planned.
    bool Enter() override;
    // With nothing below, x only and the fall planned again. Otherwise y
    // along the plan: one curve from the start height to the landing for a
    // short fall; for a long one a blend onto the runner (looking three steps
    // ahead), following it, and a blend onto the landing.
    void Update(float dt) override;
    // The shared rules, else Run once the runner is grounded.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }

    const CountdownTimer& GetPhaseTimer(int phase) const { return m_phases[phase - 1]; }  // phase 1..3
    float GetStartHeight() const { return m_startHeight; }
    float GetLandingHeight() const { return m_landingHeight; }
    bool IsNoGround() const { return m_noGround; }
    bool IsShortFall() const { return m_shortFall; }

private:
    // Finds the ground along the runner's predicted fall (64 below when
    // none) and times the fall there in steps of 1/60 s; a runner the
    // simulation does not bring down within as many steps as the probes
    // follow gets a short fall over the time simulated.
    void Plan();

    CountdownTimer m_phases[3];
    float m_startHeight = 0.0f;
    float m_landingHeight = 0.0f;
    bool m_noGround = false;
    bool m_shortFall = false;  // never cleared once a plan set it
};

class RailRunCameraState : public CameraState {
public:
    // The spring starts with coefficient 5 and mass 1.
    RailRunCameraState(GameCamera* camera, Player* player);

    // Id 9 and the RailRun preset. Entered while hanging below a rail, the
    // follow point drops to the runner and the truck rises by as much at once,
    // so the picture stays; then a 0.375 s blend from the spring.
    bool Enter() override;
    // y holds the rail height found five steps ahead; a change of the runner's
    // or the rail's height by more than 0.5 (not while dropping off the rail)
    // blends over 0.375 s from where the camera is. The runner's height holds
    // while it jumps above it.
    void Update(float dt) override;
    // The shared rules, else Run once the runner is neither on the rail nor
    // jumping.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }

    float GetRunnerHeight() const { return m_runnerHeight; }
    float GetRailHeightAhead() const { return m_railHeightAhead; }
    const FollowSpring3& GetSpring() const { return m_spring; }
    const CountdownTimer& GetBlendTimer() const { return m_blendTimer; }

private:
    float m_runnerHeight = 0.0f;
    float m_railHeightAhead = 0.0f;
    FollowSpring3 m_spring;
    CountdownTimer m_blendTimer;
};
