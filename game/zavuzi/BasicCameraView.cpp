/*
 * Moves a camera along its velocity and feeds its stored field of view, rotation and position into
 * the view computation.
 */
#include "game/zavuzi/BasicCameraView.h"

void BasicCameraView::Update(float dt) {
    m_position.x += m_velocity.x * dt;
    m_position.y += m_velocity.y * dt;
    m_position.z += m_velocity.z * dt;
}

void BasicCameraView::ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) {
    FillCommon(out, m_fov, 1.0f);
    Finish(out, m_rotation, m_position, offset, extraRotation);
}
