// The camera tests of beat templates: whether a beat has left the player
// camera's range (it is then retired) or view.
#include <algorithm>
#include <cmath>

#include "game/beats/BeatInstance.h"
#include "game/beats/BeatTemplate.h"
#include "game/levels/CurrentWorld.h"
#include "game/zavuzi/GameCamera.h"

namespace {

// Half the width the camera keeps beats in; world 4 keeps twice as much ahead.
constexpr float kCameraRangeHalfWidth = 12.75f;
constexpr float kWideWorldRightEdge = 25.5f;
constexpr int kWideWorld = 4;
// Faster than this to the right, a beat behind the camera may still come back.
constexpr float kMovingRight = 0.1f;

float Dot(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

bool BeatTemplate::IsOutsideCameraRange(const BeatInstance* instance) const {
    const GameCamera* camera = GetPlayerCamera(instance->GetPlayerIndex());
    if (camera == nullptr) return false;
    float cameraX = camera->GetViewPosition().x;
    float left = instance->GetPosition().x + m_bounds[0];
    float right = left + m_bounds[2];
    float cameraLeft = cameraX - kCameraRangeHalfWidth;
    float cameraRight = cameraX + (GetCurrentWorldIndex() == kWideWorld ? kWideWorldRightEdge : kCameraRangeHalfWidth);
    float vx = instance->GetVelocity().x;
    if (cameraLeft > right && vx <= kMovingRight) return true;
    if (left > cameraRight) return vx > kMovingRight || instance->IsDone();
    return false;
}

bool BeatTemplate::IsOutsideCameraView(const BeatInstance* instance) const {
    const GameCamera* camera = GetPlayerCamera(instance->GetPlayerIndex());
    if (camera == nullptr) return false;
    // The lens's own view, without the shake; its horizontal angle is the
    // reach of the view either side of its direction.
    CameraViewState view;
    camera->ComputeLensView(view);
    Vector4 position = instance->GetPosition3();
    Vector4 fromEye(position.x - view.position.x, position.y - view.position.y, position.z - view.position.z, 0.0f);
    Vector4 right;
    view.rotation.Rotate(right, Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    // A beat to the camera's right is tested at its right edge, else at its left.
    float x = position.x + m_bounds[0] + (Dot(fromEye, right) > 0.0f ? m_bounds[2] : 0.0f);
    Vector4 toPoint(x - view.position.x, fromEye.y, fromEye.z, 0.0f);
    float length = std::sqrt(Dot(toPoint, toPoint));
    Vector4 forward;
    view.rotation.Rotate(forward, Vector4(0.0f, 0.0f, 1.0f, 0.0f));
    // Rounding can put the cosine of a direction straight ahead just past 1,
    // where acos has no angle; a point at the eye counts as straight ahead.
    float cosine = length > 0.0f ? Dot(toPoint, forward) / length : 1.0f;
    float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f));
    return !(angle < view.horizontalAngle);
}
