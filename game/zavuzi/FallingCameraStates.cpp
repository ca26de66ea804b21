#include "game/zavuzi/FallingCameraStates.h"

#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"

bool FallingCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateFalling);
    return true;
}

StateMachineState* FallingCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->IsGrounded()) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool RailRunCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateRailRun);
    return true;
}

StateMachineState* RailRunCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    const int m = GetPlayer()->GetMoveState();
    const bool onRail = m == kCameraMoveJumping || m == kCameraMoveRailRunning || m == kCameraMoveRailHanging ||
                        m == kCameraMoveRailPullingUp || m == kCameraMoveRailDropping;
    if (!onRail) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}
