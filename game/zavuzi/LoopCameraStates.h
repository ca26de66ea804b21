#pragma once
// The camera states of the set pieces the runner is carried through: Loop
// frames a loop in four phases tuned in beats, Fan blends onto the runner
// while a fan lifts it, Transport follows the carry back after a bonk and
// brings the truck home a quarter bar before the bar line. Their timings
// come from the game beat clock and "Timing - LevelBPM".

#include "engine/core/CountdownTimer.h"
#include "game/zavuzi/CameraState.h"

class LoopCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 7. With "zCamera - Loop - Pos Lock" set, works out where the
    // framing settles ahead of the runner; else targets the runner. The
    // lock blend lasts one beat of the game beat clock, the first phase
    // "-1.Pre-interp" beats.
    bool Enter() override;
    // Runs the phases, at most one change per step: 1 loads the Loop
    // preset over "-2.Interp In" beats, 2 stalls, 3 loads the Run preset
    // over "-4.Interp Out" beats, 4 is final. The target eases from the
    // entry position to the lock position (or follows the runner unlocked).
    void Update(float dt) override;
    // The shared rules, else Run once the runner is running.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new LoopCameraState(GetGameCamera(), GetPlayer()); }

    // 0 to 4.
    int GetPhase() const { return m_phase; }

private:
    void NextPhase();

    float m_fromX = 0.0f;
    float m_fromY = 0.0f;
    float m_lockX = 0.0f;
    float m_lockY = 0.0f;
    CountdownTimer m_lockTimer;
    CountdownTimer m_phaseTimer;
    float m_lockDepth = 0.0f;
    int m_phase = 0;
};

class FanCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 10 and the Fan preset; keeps the lens's height and depth to blend from.
    bool Enter() override;
    // Snaps every axis: x on the runner, y and z from where the lens was to
    // the runner over 22/60 s, then on the runner.
    void Update(float dt) override;
    // The shared rules, else Run once the fan lift is over.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }

private:
    CountdownTimer m_blendTimer;
    float m_startHeight = 0.0f;
    float m_startDepth = 0.0f;
};

class TransportCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Id 12. The Transport preset at the lens's own truck, overrides
    // cleared; then, except on level 19 of world 4, the truck eases back to
    // the Run preset's a quarter bar before the bar the carry lands on.
    bool Enter() override;
    // x snapped to the runner; y snapped from the entry height to the
    // runner's over half a bar; depth left to the lens.
    void Update(float dt) override;
    // Run once the carry is over; the shared rules are not asked.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new TransportCameraState(GetGameCamera(), GetPlayer()); }

private:
    CountdownTimer m_blendTimer;
    float m_startHeight = 0.0f;
};
