#pragma once
// The lens of the game's rig cameras: a pivot that follows its target
// through one spring per axis, turned by the orbit angles, pushed out by
// the dolly and moved by the truck, then panned, tilted and rolled.

#include "game/zavuzi/EasedCameraView.h"
#include "game/zavuzi/FollowSpring.h"

class RigCameraView : public EasedCameraView {
public:
    // The eased values, then springs X, Y and Z.
    void Update(float dt) override;
    void ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) override;

    void SetTarget(const Vector4& p, float unused) override;
    // Per axis: target = position = p, velocity 0.
    void Snap(const Vector4& p, float unused) override;
    void SetTargetOffset(const Vector4& d) override;
    void SetTargetX(float value) override { m_springs[0].target = value; }
    void SnapX(float value) override { m_springs[0].Snap(value); }
    void SetTargetY(float value) override { m_springs[1].target = value; }
    void SnapY(float value) override { m_springs[1].Snap(value); }
    void SetTargetZ(float value) override { m_springs[2].target = value; }
    void SnapZ(float value) override { m_springs[2].Snap(value); }
    Vector4 GetPosition() const override;

    void SetSpringX(float mass, float coefficient) override { m_springs[0].SetParameters(mass, coefficient); }
    float GetSpringXMass() const override { return m_springs[0].mass; }
    float GetSpringXCoeff() const override { return m_springs[0].coefficient; }
    void SetSpringY(float mass, float coefficient) override { m_springs[1].SetParameters(mass, coefficient); }
    float GetSpringYMass() const override { return m_springs[1].mass; }
    float GetSpringYCoeff() const override { return m_springs[1].coefficient; }
    void SetSpringZ(float mass, float coefficient) override { m_springs[2].SetParameters(mass, coefficient); }
    float GetSpringZMass() const override { return m_springs[2].mass; }
    float GetSpringZCoeff() const override { return m_springs[2].coefficient; }

    // Axis 0, 1 or 2 (x, y, z).
    const FollowSpring& GetSpring(int axis) const { return m_springs[axis]; }
    // True: the truck moves the camera in its own turned plane; false (every
    // game camera): along world x and y whatever the orbit.
    void SetTruckInViewSpace(bool inViewSpace) { m_truckInViewSpace = inViewSpace; }
    bool IsTruckInViewSpace() const { return m_truckInViewSpace; }

private:
    FollowSpring m_springs[3];
    bool m_truckInViewSpace = true;
};
