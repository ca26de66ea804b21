#pragma once
// The camera states of loops, fans and transports. For now they only take
// their id and hand back to Run; the lens stays where they found it.

#include "game/zavuzi/CameraState.h"

class LoopCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // The shared rules, else Run once the runner is running.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new LoopCameraState(GetGameCamera(), GetPlayer()); }
};

class FanCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // The shared rules, else Run once the fan lift is over.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return nullptr; }
};

class TransportCameraState : public CameraState {
public:
    using CameraState::CameraState;

    bool Enter() override;
    void Update(float) override {}
    // Run once the transport is over; the shared rules are not asked.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new TransportCameraState(GetGameCamera(), GetPlayer()); }
};
