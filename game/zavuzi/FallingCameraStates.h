#pragma once
// The camera states of a fall and of the rails. For now they only take
// their id and hand back to Run; the lens stays where they found it.

#include "game/zavuzi/CameraState.h"

class FallingCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // The shared rules, else Run once the runner is grounded.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }
};

class RailRunCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // The shared rules, else Run once the runner has left the rail moves.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }
};
