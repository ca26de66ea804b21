/*
 * Keeps the eased parts of a lens and turns three of them into an orientation. A timed change only
 * sets a goal; UpdateEased moves the current values towards it, and ApplyTurns reads whatever
 * angles have been reached by then.
 */
#include "game/zavuzi/EasedCameraView.h"

#include <cmath>

namespace {
// Pan, tilt and roll this close to 0 do not turn the view.
constexpr float kTurnThreshold = 0.01f;
}  // namespace

Quaternion LensAxisRotation(int axis, float angle) {
    Vector4 unit(axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f, 0.0f);
    Quaternion out;
    Quaternion::FromAxisAngle(out, unit, angle);
    return out;
}

EasedCameraView::EasedCameraView() { m_zoom.start = m_zoom.end = m_zoom.current = kEasedLensZoom; }

// Sums the four components; the rotations are not multiplied together and the length is not
// restored here.
void EasedCameraView::AddRotation(const Quaternion& q) {
    m_rotation.x += q.x;
    m_rotation.y += q.y;
    m_rotation.z += q.z;
    m_rotation.w += q.w;
}

void EasedCameraView::GetTruck(float& x, float& y) const {
    x = m_truck.current[0];
    y = m_truck.current[1];
}

void EasedCameraView::UpdateEased(float dt, bool orbit) {
    m_truck.Update(dt);
    m_dolly.Update(dt);
    // Without orbit the two orbit easings do not advance.
    if (orbit) {
        m_orbitPhi.Update(dt);
        m_orbitTheta.Update(dt);
    }
    m_pan.Update(dt);
    m_tilt.Update(dt);
    m_roll.Update(dt);
    m_zoom.Update(dt);
}

void EasedCameraView::ApplyTurns(Quaternion& orientation) const {
    const EasedAngle* turns[3] = {&m_pan, &m_tilt, &m_roll};
    // Each axis belongs to the turn at the same index, so reorder both arrays together. Quaternion
    // products do not commute, so another order gives another view.
    const int axes[3] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        float a = turns[i]->Get();
        if (std::fabs(a) > kTurnThreshold) Quaternion::Multiply(orientation, orientation, LensAxisRotation(axes[i], a));
    }
}
