#pragma once
// What the rig and orbit lenses share: a rotation and the eased truck,
// dolly, orbit, pan, tilt, roll and zoom. The kinds add their springs and
// how the parts make a view.

#include "game/zavuzi/CameraView.h"
#include "game/zavuzi/EasedValue.h"

// The zoom the eased lenses start with, about 37.85 degrees.
constexpr float kEasedLensZoom = 0.6606077f;

class EasedCameraView : public CameraView {
public:
    void SetRotation(const Quaternion& q) override { m_rotation = q; }
    void AddRotation(const Quaternion& q) override;
    Quaternion GetRotation() const override { return m_rotation; }

    void SetTruck(float x, float y, float seconds) override { m_truck.Set(x, y, seconds); }
    void MoveTruck(float dx, float dy, float seconds) override { m_truck.Move(dx, dy, seconds); }
    void GetTruck(float& x, float& y) const override;
    void SetDolly(float value, float seconds) override { m_dolly.Set(value, seconds); }
    void MoveDolly(float delta, float seconds) override { m_dolly.Move(delta, seconds); }
    float GetDolly() const override { return m_dolly.Get(); }
    void SetOrbitPhi(float value, float seconds) override { m_orbitPhi.Set(value, seconds); }
    void MoveOrbitPhi(float delta, float seconds) override { m_orbitPhi.Move(delta, seconds); }
    float GetOrbitPhi() const override { return m_orbitPhi.Get(); }
    void SetOrbitTheta(float angle, float seconds) override { m_orbitTheta.Set(angle, seconds); }
    void TurnOrbitTheta(float delta, float seconds) override { m_orbitTheta.Turn(delta, seconds); }
    float GetOrbitTheta() const override { return m_orbitTheta.Get(); }
    void SetPan(float angle, float seconds) override { m_pan.Set(angle, seconds); }
    void TurnPan(float delta, float seconds) override { m_pan.Turn(delta, seconds); }
    float GetPan() const override { return m_pan.Get(); }
    void SetTilt(float angle, float seconds) override { m_tilt.Set(angle, seconds); }
    void TurnTilt(float delta, float seconds) override { m_tilt.Turn(delta, seconds); }
    float GetTilt() const override { return m_tilt.Get(); }
    void SetRoll(float angle, float seconds) override { m_roll.Set(angle, seconds); }
    void TurnRoll(float delta, float seconds) override { m_roll.Turn(delta, seconds); }
    float GetRoll() const override { return m_roll.Get(); }
    void SetZoom(float fov, float seconds) override { m_zoom.Set(fov, seconds); }
    void MoveZoom(float delta, float seconds) override { m_zoom.Move(delta, seconds); }
    float GetZoom() const override { return m_zoom.Get(); }

protected:
    EasedCameraView();
    // Truck, dolly, the orbit angles when the kind uses them, pan, tilt,
    // roll and zoom.
    void UpdateEased(float dt, bool orbit);
    // orientation x R(Y, pan) x R(X, tilt) x R(Z, roll), each wrapped and
    // left out while within 0.01 rad of 0, so that a settled angle does not
    // jitter the view.
    void ApplyTurns(Quaternion& orientation) const;

    Quaternion m_rotation;
    EasedPair m_truck;
    EasedValue m_dolly;
    EasedValue m_orbitPhi;
    EasedAngle m_orbitTheta;
    EasedAngle m_pan;
    EasedAngle m_tilt;
    EasedAngle m_roll;
    EasedValue m_zoom;
};

// Q(axis, angle) about the unit x, y or z axis.
Quaternion LensAxisRotation(int axis, float angle);
