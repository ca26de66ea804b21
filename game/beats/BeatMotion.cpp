/*
 * Advances a beat along its velocity for one step and ends a vertical approach on the target
 * point.
 */
#include "game/beats/BeatMotion.h"

#include <cmath>

#include "game/beats/BeatInstance.h"

namespace {
constexpr float kVerticalLimit = 0.001f;
constexpr float kSnapDistance = 0.1f;
}  // namespace

void StepBeatMotion(BeatInstance* instance, float dt) {
    Vector4 p = instance->GetPosition3();
    Vector4 v = instance->GetVelocity3();
    if (v.y != 0.0f && std::fabs(v.x) < kVerticalLimit) {
        const Vector4& target = instance->GetTarget();
        float dx = target.x - p.x;
        float dy = target.y - p.y;
        // The distance is tested before the move: at vy -6 and dt 1/60, a beat 0.15 above its
        // target moves 0.1 and snaps on the next step.
        if (std::sqrt(dx * dx + dy * dy) < kSnapDistance) {
            instance->SetVelocity3(Vector4(0.0f, 0.0f, v.z, 0.0f));
            instance->SetPosition(target, false);
            return;
        }
    }
    instance->SetPosition3(Vector4(p.x + v.x * dt, p.y + v.y * dt, p.z + v.z * dt, 0.0f), false);
}
