#pragma once
// The spiral path's queries for the beats of a spiral level. Until the spiral
// challenge exists no spiral is current: a point is the position itself on
// the plane, every angle 0, the transform identity and the centre the origin.

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

// The spiral point at distance position.x, with position.y added to its y; w 0.
Vector4 GetSpiralPoint(const Vector4& position);
// The path angle (radians) at distance.
float GetSpiralAngle(float distance);
// A copy of the current spiral's view transform.
Matrix4 GetSpiralTransform();
// The spiral's centre (x, y, z, 0).
Vector4 GetSpiralCentre();
