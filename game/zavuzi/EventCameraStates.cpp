#include "game/zavuzi/EventCameraStates.h"

#include "game/beats/BeatInstance.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraMoveIds.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"

namespace {
// The cannon stage at which the shot camera is not taken.
constexpr int kCannonStageNoShotCamera = 6;
}  // namespace

bool BonkPauseCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateBonkPause);
    return true;
}

bool CheckpointCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateCheckpoint);
    m_timer.Start(60.0f * Tuning::ZCameraCheckPt.duration / Tuning::TimingLevelBpm);
    return true;
}

StateMachineState* CheckpointCameraState::Next() {
    if (m_timer.GetRemaining() > 0.0f) return nullptr;
    return new RunCameraState(GetGameCamera(), GetPlayer());
}

void CheckpointCameraState::Exit() {
    if (m_checkpoint != nullptr) m_checkpoint->DropReference();
    m_checkpoint = nullptr;
}

CameraState* CheckpointCameraState::Clone() const {
    if (m_checkpoint != nullptr) m_checkpoint->AddReference();
    return new CheckpointCameraState(GetGameCamera(), GetPlayer(), m_checkpoint);
}

bool EndCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateEnd);
    return true;
}

bool CannonAimCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateCannonAim);
    return true;
}

StateMachineState* CannonAimCameraState::Next() {
    const Player* player = GetPlayer();
    if (player->GetMoveState() == kCameraMoveCannonShot && player->GetCannonStage() != kCannonStageNoShotCamera &&
        GetGameCamera()->GetStateId() != kCameraStateCannonShot) {
        return new CannonShotCameraState(GetGameCamera(), GetPlayer());
    }
    return nullptr;
}

bool CannonShotCameraState::Enter() {
    GetGameCamera()->SetStateId(kCameraStateCannonShot);
    return true;
}
