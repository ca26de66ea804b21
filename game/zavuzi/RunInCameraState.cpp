#include "game/zavuzi/RunInCameraState.h"

#include <cmath>

#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CameraSettings.h"
#include "game/zavuzi/GameCamera.h"
#include "game/zavuzi/Player.h"
#include "game/zavuzi/RunningCameraStates.h"

namespace {
// How far ahead of the runner the camera waits.
constexpr float kParkAhead = 8.0f;
// The share of the view's horizontal angle the runner must be turned by.
constexpr float kInViewRatio = 0.33f;
}  // namespace

bool RunInCameraState::Enter() {
    GameCamera* camera = GetGameCamera();
    camera->SetStateId(kCameraStateRunIn);
    b2Vec2 p = GetPlayer()->GetPosition2D();
    m_parkPosition = Vector4(p.x + kParkAhead, p.y, 0.0f, 0.0f);
    camera->GetLens()->Snap(m_parkPosition, 0.0f);
    // The level starts from the preset at once, with nothing of the last level's beats.
    LoadPreset(Tuning::ZCameraRunIn, 0.0f);
    ClearCameraOverrides();
    Apply();
    return true;
}

void RunInCameraState::Update(float) { GetGameCamera()->GetLens()->SetTarget(m_parkPosition, 0.0f); }

StateMachineState* RunInCameraState::Next() {
    const GameCamera* camera = GetGameCamera();
    const Vector4 p = GetPlayer()->GetPosition();
    const Vector4 c = camera->GetLens()->GetPosition();
    const float dx = p.x - c.x;
    const float dz = p.z - c.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const CameraViewState& view = camera->GetView();
    // At d = 0 both tests meet a NaN and fail.
    if (dx / d > 0.0f && std::acos(dz / d) / std::atan(std::tan(view.fov) * view.aspect) >= kInViewRatio) {
        return new StartCameraState(GetGameCamera(), GetPlayer());
    }
    return nullptr;
}
