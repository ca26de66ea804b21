/*
 * Keeps a camera behind a followed point: three one-axis springs chase the target, and each view
 * is built from their positions plus a truck and dolly offset. Update must run each step for the
 * springs to move, since ComputeView only reads them.
 */
#include "game/zavuzi/OrbitCameraView.h"

void OrbitCameraView::Update(float dt) {
    UpdateEased(dt, false);
    for (FollowSpring& component : m_spring) component.Update(dt);
}

void OrbitCameraView::ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) {
    FillCommon(out, m_zoom.Get(), m_dolly.Get());
    float truckX;
    float truckY;
    GetTruck(truckX, truckY);
    Vector4 position;
    // The dolly goes in as negative z, so a larger dolly moves the camera further back along the
    // rotated axis.
    m_rotation.Rotate(position, Vector4(truckX, truckY, -m_dolly.Get(), 0.0f));
    const Vector4 follow = GetPosition();
    position = Vector4(position.x + follow.x, position.y + follow.y, position.z + follow.z, 0.0f);
    // The lens rotation moves the truck only; the orientation starts level.
    Quaternion orientation;
    ApplyTurns(orientation);
    Finish(out, orientation, position, offset, extraRotation);
}

void OrbitCameraView::SetTarget(const Vector4& p, float /*unused*/) {
    m_spring[0].target = p.x;
    m_spring[1].target = p.y;
    m_spring[2].target = p.z;
}

void OrbitCameraView::Snap(const Vector4& p, float /*unused*/) {
    const float values[3] = {p.x, p.y, p.z};
    for (int i = 0; i < 3; ++i) m_spring[i].target = m_spring[i].position = values[i];
}

void OrbitCameraView::SetTargetOffset(const Vector4& d) {
    // Measured from the spring's position, not its old target, so repeated calls do not add up:
    // position 5, target 9 and d.x 2 give target 7.
    m_spring[0].target = m_spring[0].position + d.x;
    m_spring[1].target = m_spring[1].position + d.y;
    m_spring[2].target = m_spring[2].position + d.z;
}

Vector4 OrbitCameraView::GetPosition() const {
    return Vector4(m_spring[0].position, m_spring[1].position, m_spring[2].position, 0.0f);
}

void OrbitCameraView::SetFollowSpring(float mass, float coefficient) {
    for (FollowSpring& component : m_spring) component.SetParameters(mass, coefficient);
}
