#pragma once
// The camera state every level starts with: the camera waits ahead of the
// runner's start while the runner runs into the picture. It takes the
// Run-In preset at once and clears the level's camera overrides.

#include "engine/math/Vector4.h"
#include "game/zavuzi/CameraState.h"

class RunInCameraState : public CameraState {
public:
    using CameraState::CameraState;

    // Parks the lens 8 units ahead of the runner at depth 0 and applies the
    // preset; always accepted.
    bool Enter() override;
    // Keeps the lens parked.
    void Update(float dt) override;
    // The camera stays in Run In until the states that follow it exist.
    StateMachineState* Next() override { return nullptr; }
    CameraState* Clone() const override { return new RunInCameraState(GetGameCamera(), GetPlayerIndex()); }

    const Vector4& GetParkPosition() const { return m_parkPosition; }

private:
    Vector4 m_parkPosition;
};
