#include "game/zavuzi/LoopCameraStates.h"

#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"

bool LoopCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateLoop);
    return true;
}

StateMachineState* LoopCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->GetMoveState() == kCameraMoveRunning) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool FanCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateFan);
    return true;
}

StateMachineState* FanCameraState::Next() {
    if (CameraState* next = ChooseNext()) return next;
    if (GetPlayer()->GetMoveState() != kCameraMoveFanLift) return new RunCameraState(GetGameCamera(), GetPlayer());
    return nullptr;
}

bool TransportCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateTransport);
    return true;
}

StateMachineState* TransportCameraState::Next() {
    if (GetPlayer()->GetMoveState() != kCameraMoveTransporting) {
        return new RunCameraState(GetGameCamera(), GetPlayer());
    }
    return nullptr;
}
