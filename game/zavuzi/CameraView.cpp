/*
 * Holds what the lens kinds share: moves along a single axis, two reset presets and the common
 * parts of building a view. The axis and reset methods go through the virtual setters, so what
 * they achieve depends on the lens kind. For a view, FillCommon copies the projection fields and
 * Finish completes rotation and position.
 */
#include "game/zavuzi/CameraView.h"

#include <cmath>

#include "game/tuning/TuningValues.h"

namespace {
// The level overview: where the camera looks from, and its rectangle.
constexpr float kOverviewX = 8.879160f;
constexpr float kOverviewZ = -33.117451f;
constexpr float kOverviewHalfWidth = 79.90014f;
constexpr float kOverviewHalfHeight = 44.943821f;
}  // namespace

// Reads the current position, not the pending target. Calling SetTargetX and then SetTargetY
// before the lens has moved therefore drops the new x target; set several axes with one SetTarget.
void CameraView::SetTargetX(float value) {
    Vector4 v = GetPosition();
    v.x = value;
    SetTarget(v, 0.0f);
}

void CameraView::SnapX(float value) {
    Vector4 v = GetPosition();
    v.x = value;
    Snap(v, 0.0f);
}

void CameraView::SetTargetY(float value) {
    Vector4 v = GetPosition();
    v.y = value;
    SetTarget(v, 0.0f);
}

void CameraView::SnapY(float value) {
    Vector4 v = GetPosition();
    v.y = value;
    Snap(v, 0.0f);
}

void CameraView::SetTargetZ(float value) {
    Vector4 v = GetPosition();
    v.z = value;
    SetTarget(v, 0.0f);
}

void CameraView::SnapZ(float value) {
    Vector4 v = GetPosition();
    v.z = value;
    Snap(v, 0.0f);
}

void CameraView::SetOrthographic(float newTop, float newBottom, float newLeft, float newRight, float newNear,
                                 float newFar) {
    orthographic = true;
    top = newTop;
    bottom = newBottom;
    left = newLeft;
    right = newRight;
    zNear = newNear;
    zFar = newFar;
}

void CameraView::SetPerspective(float newAspect, float newNear, float newFar) {
    orthographic = false;
    aspect = newAspect;
    zNear = newNear;
    zFar = newFar;
}

// Uses SetTarget rather than Snap, so a lens that follows by springs travels to the offset instead
// of jumping.
void CameraView::ResetToDefault() {
    SetTarget(Vector4(Tuning::CameraOffsetX, Tuning::CameraOffsetY, Tuning::CameraOffsetZ, 0.0f), 0.0f);
    SetRotation(Quaternion());
    SetVelocity(Vector4());
    SetAngularVelocity(Vector4());
    SetPerspective(16.0f / 9.0f, 0.5f, 7500.0f);
}

void CameraView::ResetToOverview() {
    SetTarget(Vector4(kOverviewX, Tuning::CameraOffsetY, kOverviewZ, 0.0f), 0.0f);
    SetRotation(Quaternion());
    SetVelocity(Vector4());
    SetAngularVelocity(Vector4());
    SetOrthographic(kOverviewHalfHeight, -kOverviewHalfHeight, -kOverviewHalfWidth, kOverviewHalfWidth, 0.01f,
                    10000.0f);
}

void CameraView::FillCommon(CameraViewState& out, float fov, float distance) const {
    out.zNear = 1.0f;
    out.zFar = 10000.0f;
    out.aspect = aspect;
    out.fov = fov;
    out.horizontalAngle = std::atan(std::tan(fov) * aspect);
    // The rectangle travels as two corners, (left, top) and (right, bottom); ComputeViewProjection
    // unpacks them in that order.
    out.cornerA = Vector4(left, top, 0.0f, 0.0f);
    out.cornerB = Vector4(right, bottom, 0.0f, 0.0f);
    out.orthographic = orthographic;
    out.flipX = flipX;
    out.flipY = flipY;
    out.flipZ = flipZ;
    out.distance = distance;
}

void CameraView::Finish(CameraViewState& out, const Quaternion& orientation, const Vector4& position,
                        const Vector4& offset, const Quaternion& extraRotation) {
    out.rotation = orientation;
    // Both ends are tested because q and -q are the same rotation: w near -1 turns as little as w
    // near 1.
    if (-0.999f < extraRotation.w && extraRotation.w < 0.999f) {
        Quaternion::Multiply(out.rotation, orientation, extraRotation);
    }
    // The offset is added along the world axes; neither rotation turns it.
    out.position = Vector4(position.x + offset.x, position.y + offset.y, position.z + offset.z, 0.0f);
}
