#pragma once
// The camera states of ordinary running after the run-in: Start follows the
// runner until it runs, Run is the everyday side-scrolling camera, Jump
// follows spring-pad and spring jumps. The running states snap x to the
// runner, so that it never drifts across the screen, and give y and z to the
// lens's springs.

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/CameraState.h"

class StartCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 1 and the Start preset.
    bool Enter() override;
    // Targets the runner in all three axes.
    void Update(float dt) override;
    // The shared rules, else Run once the runner is running.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new StartCameraState(GetGameCamera(), GetPlayer()); }
};

class RunCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 3 and the Run preset; takes the lens's lead over the runner as the
    // catch-up offset and the runner's height as the reference.
    bool Enter() override;
    // x: the runner plus the offset shrinking to 0 over 0.375 s (a target
    // only, in the cannon); y: the reference height, held while the runner
    // rises in an ordinary jump; z: the runner's.
    void Update(float dt) override;
    // The shared rules, else Jump for the spring jumps or Loop on a loop.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new RunCameraState(GetGameCamera(), GetPlayer()); }

    float GetCatchUpOffset() const { return m_catchUpOffset; }
    const CountdownTimer& GetCatchUpTimer() const { return m_catchUpTimer; }
    float GetReferenceHeight() const { return m_referenceHeight; }

private:
    float m_catchUpOffset = 0.0f;
    CountdownTimer m_catchUpTimer;
    float m_referenceHeight = 0.0f;
};

class JumpCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 4 and the Jump preset.
    bool Enter() override;
    // x snapped to the runner; y targets three steps of vertical motion ahead.
    void Update(float dt) override;
    // The shared rules, else Run once the spring jump is over.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new JumpCameraState(GetGameCamera(), GetPlayer()); }
};
