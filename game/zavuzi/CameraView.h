#pragma once
// A camera's lens: its motion parameters and how they become a view. One
// interface for the three kinds (BasicCameraView, RigCameraView,
// OrbitCameraView); an operation a kind does not have does nothing there and
// its getter answers the base value. The owning GameCamera calls Update and
// then ComputeView once per step; camera states, the level camera settings,
// bosses and screens drive the rest. Positions are Vector4 with w ignored;
// seconds are easing times; angles radians. Main thread only.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"
#include "game/zavuzi/CameraViewState.h"

// The zoom a lens without one answers: 55 degrees.
constexpr float kDefaultLensZoom = 0.9599311f;

class CameraView {
public:
    virtual ~CameraView() = default;

    // out = the view; offset (w ignored) is added to the position last, and
    // the extra rotation is multiplied in last unless its w lies outside
    // (-0.999, 0.999) (within 0.001 of the identity).
    virtual void ComputeView(CameraViewState& out, const Vector4& offset, const Quaternion& extraRotation) = 0;
    // Advances the lens by dt seconds.
    virtual void Update(float dt) = 0;

    // Follow targets. The float argument is read by no lens.
    virtual void SetTarget(const Vector4& /*p*/, float /*unused*/) {}
    // Jumps there: target = position = p.
    virtual void Snap(const Vector4& p, float /*unused*/) { SetTarget(p, 0.0f); }
    // Targets = current positions + d.
    virtual void SetTargetOffset(const Vector4& /*d*/) {}
    // One axis only; the others target their current positions.
    virtual void SetTargetX(float value);
    virtual void SnapX(float value);
    virtual void SetTargetY(float value);
    virtual void SnapY(float value);
    virtual void SetTargetZ(float value);
    virtual void SnapZ(float value);
    // Where the lens follows (the spring positions); w 0.
    virtual Vector4 GetPosition() const { return Vector4(); }

    virtual void SetVelocity(const Vector4& /*v*/) {}
    virtual Vector4 GetVelocity() const { return Vector4(); }
    virtual void SetAngularVelocity(const Vector4& /*v*/) {}
    virtual Vector4 GetAngularVelocity() const { return Vector4(); }
    virtual void SetRotation(const Quaternion& /*q*/) {}
    // Adds q component by component (no product).
    virtual void AddRotation(const Quaternion& /*q*/) {}
    virtual Quaternion GetRotation() const { return Quaternion(); }

    // Eased offsets. Set eases to a value, Move/Turn to current + delta;
    // angle getters answer the angle wrapped into [-pi, pi].
    virtual void SetTruck(float /*x*/, float /*y*/, float /*seconds*/) {}
    virtual void MoveTruck(float /*dx*/, float /*dy*/, float /*seconds*/) {}
    virtual void GetTruck(float& x, float& y) const { x = y = 0.0f; }
    virtual void SetDolly(float /*value*/, float /*seconds*/) {}
    virtual void MoveDolly(float /*delta*/, float /*seconds*/) {}
    virtual float GetDolly() const { return 0.0f; }
    virtual void SetOrbitPhi(float /*value*/, float /*seconds*/) {}
    virtual void MoveOrbitPhi(float /*delta*/, float /*seconds*/) {}
    virtual float GetOrbitPhi() const { return 0.0f; }
    virtual void SetOrbitTheta(float /*angle*/, float /*seconds*/) {}
    virtual void TurnOrbitTheta(float /*delta*/, float /*seconds*/) {}
    virtual float GetOrbitTheta() const { return 0.0f; }
    virtual void SetPan(float /*angle*/, float /*seconds*/) {}
    virtual void TurnPan(float /*delta*/, float /*seconds*/) {}
    virtual float GetPan() const { return 0.0f; }
    virtual void SetTilt(float /*angle*/, float /*seconds*/) {}
    virtual void TurnTilt(float /*delta*/, float /*seconds*/) {}
    virtual float GetTilt() const { return 0.0f; }
    virtual void SetRoll(float /*angle*/, float /*seconds*/) {}
    virtual void TurnRoll(float /*delta*/, float /*seconds*/) {}
    virtual float GetRoll() const { return 0.0f; }
    // The vertical field of view.
    virtual void SetZoom(float /*fov*/, float /*seconds*/) {}
    virtual void MoveZoom(float /*delta*/, float /*seconds*/) {}
    virtual float GetZoom() const { return kDefaultLensZoom; }

    void SetAspect(float value) { aspect = value; }
    float GetAspect() const { return aspect; }

    // Springs (mass, coefficient). The orbit lens has one follow spring, the
    // rig lens one per axis; a mass not above 0, a negative coefficient or a
    // value that is not finite keeps the previous value.
    virtual void SetFollowSpring(float /*mass*/, float /*coefficient*/) {}
    virtual float GetFollowSpringMass() const { return 0.0f; }
    virtual float GetFollowSpringCoeff() const { return 0.0f; }
    virtual void SetSpringX(float /*mass*/, float /*coefficient*/) {}
    virtual float GetSpringXMass() const { return 0.0f; }
    virtual float GetSpringXCoeff() const { return 0.0f; }
    virtual void SetSpringY(float /*mass*/, float /*coefficient*/) {}
    virtual float GetSpringYMass() const { return 0.0f; }
    virtual float GetSpringYCoeff() const { return 0.0f; }
    virtual void SetSpringZ(float /*mass*/, float /*coefficient*/) {}
    virtual float GetSpringZMass() const { return 0.0f; }
    virtual float GetSpringZCoeff() const { return 0.0f; }

    // Switch the projection kind and store its values. The game cameras set
    // the fields themselves.
    void SetOrthographic(float newTop, float newBottom, float newLeft, float newRight, float newNear, float newFar);
    void SetPerspective(float newAspect, float newNear, float newFar);
    // Presets for any lens: the follow target at the tuned camera offset (or
    // over the level overview), no rotation, no motion, and their projections.
    void ResetToDefault();
    void ResetToOverview();

    bool orthographic = false;
    bool flipX = false;  // mirror an axis of a perspective projection
    bool flipY = false;
    bool flipZ = false;
    // Set while a boss fight holds the framing; stored only.
    bool fixedFraming = false;
    float aspect = 16.0f / 9.0f;
    // Stored only: every view carries near 1 and far 10000.
    float zNear = 1.0f;
    float zFar = 10000.0f;
    // The orthographic rectangle: 17 by 9.5625 world units.
    float left = -8.5f;
    float right = 8.5f;
    float top = 4.78125f;
    float bottom = -4.78125f;

protected:
    // The fields every view takes from the lens, with the kind's fov and distance.
    void FillCommon(CameraViewState& out, float fov, float distance) const;
    // The last step of every view: the extra rotation, then the offset.
    static void Finish(CameraViewState& out, const Quaternion& orientation, const Vector4& position,
                       const Vector4& offset, const Quaternion& extraRotation);
};
