#pragma once
// The free lens of camera 0: a position, a rotation and a velocity. It does
// not follow targets; its zoom is a plain field of view set at once.

#include "game/zavuzi/CameraView.h"

class BasicCameraView : public CameraView {
public:
    // position += velocity x dt.
    void Update(float dt) override;
    void ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) override;

    Vector4 GetPosition() const override { return m_position; }
    void SetVelocity(const Vector4& v) override { m_velocity = Vector4(v.x, v.y, v.z, 0.0f); }
    Vector4 GetVelocity() const override { return m_velocity; }
    // Kept and answered; nothing turns the lens by it.
    void SetAngularVelocity(const Vector4& v) override { m_angularVelocity = Vector4(v.x, v.y, v.z, 0.0f); }
    Vector4 GetAngularVelocity() const override { return m_angularVelocity; }
    Quaternion GetRotation() const override { return m_rotation; }
    // The seconds are ignored: the field of view changes at once.
    void SetZoom(float fov, float /*seconds*/) override { m_fov = fov; }
    void MoveZoom(float delta, float /*seconds*/) override { m_fov += delta; }
    float GetZoom() const override { return m_fov; }

    // Place the lens itself. The interface's SetTarget, Snap and SetRotation
    // leave this lens where it is.
    void SetBasicPosition(const Vector4& position) { m_position = Vector4(position.x, position.y, position.z, 0.0f); }
    void SetBasicRotation(const Quaternion& rotation) { m_rotation = rotation; }

private:
    Vector4 m_position{0.0f, 0.0f, -10.0f, 0.0f};
    Quaternion m_rotation;
    Vector4 m_velocity;
    Vector4 m_angularVelocity;
    float m_fov = 0.55850536f;  // 32 degrees
};
