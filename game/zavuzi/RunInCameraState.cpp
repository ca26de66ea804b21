#include "game/zavuzi/RunInCameraState.h"

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/PhysicsPlayer.h"
#include "game/zavuzi/PlayerSlots.h"

namespace {
// How far ahead of the runner the camera waits.
constexpr float kParkAhead = 8.0f;
}  // namespace

bool RunInCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    camera->SetStateId(kCameraStateRunIn);
    const PhysicsPlayer* player = GetPlayer(GetPlayerIndex());
    b2Vec2 p = player != nullptr ? player->GetPosition2D() : b2Vec2(0.0f, 0.0f);
    m_parkPosition = Vector4(p.x + kParkAhead, p.y, 0.0f, 0.0f);
    camera->GetLens()->Snap(m_parkPosition, 0.0f);
    // The level starts from the preset at once, with nothing of the last level's beats.
    LoadCameraPreset(CurrentCameraSettings, Tuning::ZCameraRunIn, 0.0f);
    ClearCameraOverrides();
    ApplyCameraSettings(camera);
    return true;
}

void RunInCameraState::Update(float) { GetGameCamera()->GetLens()->SetTarget(m_parkPosition, 0.0f); }
