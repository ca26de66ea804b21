/*
 * Finds the focus distance by projecting the runner onto the camera's forward axis, with fixed
 * fallback values for a level without scenery.
 */
#include "game/ui/DepthOfFieldFocus.h"

#include "engine/math/Matrix4.h"
#include "engine/math/Projection.h"
#include "game/levels/EnvironmentLibrary.h"

namespace {
constexpr int kGearsWorld = 4;
constexpr float kGearsFocusRange = 1000000.0f;
constexpr float kNoEnvironmentFocusRange = 100.0f;
}  // namespace

DepthOfFieldFocus ComputeDepthOfFieldFocus(const Matrix4& camera, const Projection& projection, float runnerX,
                                           float runnerY, const EnvironmentEntry* environment, int world) {
    DepthOfFieldFocus focus = {projection.zNear, projection.zFar, 0.0f, kNoEnvironmentFocusRange};
    if (environment == nullptr || environment->sceneNode == nullptr) return focus;
    const float* m = camera.m;
    // Camera-to-runner offset dotted with forward: facing (0, 0, 1) from z -10, a focusZ of 5
    // gives 15.
    focus.distance = (runnerX - m[12]) * m[8] + (runnerY - m[13]) * m[9] + (environment->focusZ - m[14]) * m[10];
    focus.range = world == kGearsWorld ? kGearsFocusRange : environment->focusRange;
    return focus;
}
