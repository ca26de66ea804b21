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
    // Start once the runner, to the right of the camera, is turned away from
    // the depth axis by at least 0.33 of the view's horizontal angle; never
    // for a runner at distance 0 in x and z. The shared rules are not asked.
    StateMachineState* Next() override;
    CameraState* Clone() const override { return new RunInCameraState(GetGameCamera(), GetPlayer()); }

    const Vector4& GetParkPosition() const { return m_parkPosition; }

private:
    Vector4 m_parkPosition;
};
