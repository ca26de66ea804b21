/*
 * Computes the region that casts visible shadows: the camera's view rectangle at the far plane,
 * stretched by up to 5 units against the light's direction.
 */
#include "game/ui/ShadowBox.h"

#include <algorithm>

namespace {
constexpr float kFarPlaneZ = 10.0f;
constexpr float kNearLimitZ = -10.0f;
constexpr float kLightReach = 5.0f;

float Clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }
}  // namespace

ShadowBox ComputeShadowBox(const Vector4& camera, float tanHalfFovY, float aspect, float lightX, float lightY) {
    // Camera z -20 and tangent 0.5 give h = 30 * 0.5 = 15, and aspect 2 gives w = 30. A lightX of
    // 0.5 lowers min.x by another 2.5 and leaves max.x alone; min.z is raised from -20 to -10.
    const float h = (kFarPlaneZ - camera.z) * tanHalfFovY;
    const float w = h * aspect;
    ShadowBox box;
    box.min = Vector4(camera.x - w - kLightReach * Clamp01(lightX), camera.y - h - kLightReach * Clamp01(lightY),
                      std::max(camera.z, kNearLimitZ), 0.0f);
    box.max = Vector4(camera.x + w + kLightReach * Clamp01(-lightX), camera.y + h + kLightReach * Clamp01(-lightY),
                      kFarPlaneZ, 0.0f);
    return box;
}
