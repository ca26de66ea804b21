#pragma once
// A rig variant with one three-dimensional follow spring and a truck that
// always turns with the lens rotation; its orbit angles are stored and
// answered but neither eased nor used. No game camera has one.

#include "game/zavuzi/EasedCameraView.h"
#include "game/zavuzi/FollowSpring.h"

class OrbitCameraView : public EasedCameraView {
public:
    // The eased values but the orbit angles, then the spring.
    void Update(float dt) override;
    void ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) override;

    void SetTarget(const Vector4& p, float unused) override;
    // Target = position = p; the velocity is kept.
    void Snap(const Vector4& p, float unused) override;
    void SetTargetOffset(const Vector4& d) override;
    Vector4 GetPosition() const override;

    void SetFollowSpring(float mass, float coefficient) override;
    float GetFollowSpringMass() const override { return m_spring[0].mass; }
    float GetFollowSpringCoeff() const override { return m_spring[0].coefficient; }

    // Component 0, 1 or 2 (x, y, z) of the spring.
    const FollowSpring& GetSpring(int axis) const { return m_spring[axis]; }

private:
    // One spring: three components that always share mass and coefficient.
    FollowSpring m_spring[3];
};
