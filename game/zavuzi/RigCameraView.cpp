/*
 * Builds the camera position step by step: the orbit turns a pivot, the dolly pushes back along
 * it, and the truck and the springs' position are added. Update advances the eased values and the
 * springs, the setters write spring targets or snap them, and ComputeView reads the results.
 */
#include "game/zavuzi/RigCameraView.h"

namespace {
// Adds x, y and z only; w comes out 0 whatever the operands hold.
Vector4 Add(const Vector4& a, const Vector4& b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f); }
}  // namespace

void RigCameraView::Update(float dt) {
    UpdateEased(dt, true);
    for (FollowSpring& spring : m_springs) spring.Update(dt);
}

void RigCameraView::ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) {
    FillCommon(out, m_zoom.Get(), m_dolly.Get());
    // Theta is wrapped, phi is not; both always turn the pivot.
    Quaternion pivot;
    Quaternion::Multiply(pivot, m_rotation, LensAxisRotation(1, -m_orbitTheta.Get()));
    Quaternion::Multiply(pivot, pivot, LensAxisRotation(0, m_orbitPhi.Get()));
    float truckX;
    float truckY;
    GetTruck(truckX, truckY);
    const float dolly = m_dolly.Get();
    Vector4 position;
    if (m_truckInViewSpace) {
        pivot.Rotate(position, Vector4(truckX, truckY, -dolly, 0.0f));
    } else {
        // Only the dolly is turned by the orbit here, so a truck of (1, 0) shifts world x by 1 at
        // any theta.
        pivot.Rotate(position, Vector4(0.0f, 0.0f, -dolly, 0.0f));
        position = Add(position, Vector4(truckX, truckY, 0.0f, 0.0f));
    }
    position = Add(position, GetPosition());
    Quaternion orientation = pivot;
    // Turns a copy of the pivot after the position is worked out, so these turns change where the
    // camera looks and not the position above.
    ApplyTurns(orientation);
    Finish(out, orientation, position, offset, extraRotation);
}

void RigCameraView::SetTarget(const Vector4& p, float /*unused*/) {
    m_springs[0].target = p.x;
    m_springs[1].target = p.y;
    m_springs[2].target = p.z;
}

void RigCameraView::Snap(const Vector4& p, float /*unused*/) {
    m_springs[0].Snap(p.x);
    m_springs[1].Snap(p.y);
    m_springs[2].Snap(p.z);
}

void RigCameraView::SetTargetOffset(const Vector4& d) {
    // Counts from the spring's current position, not its old target: position 5, target 9 and
    // offset 2 give target 7.
    m_springs[0].target = m_springs[0].position + d.x;
    m_springs[1].target = m_springs[1].position + d.y;
    m_springs[2].target = m_springs[2].position + d.z;
}

Vector4 RigCameraView::GetPosition() const {
    return Vector4(m_springs[0].position, m_springs[1].position, m_springs[2].position, 0.0f);
}
