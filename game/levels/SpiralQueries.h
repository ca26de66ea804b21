#pragma once
// The spiral path's queries for the beats of a spiral level, answered from
// the started spiral challenge (SpiralChallenge.h). Without one a point is
// the origin, every angle 0 and the transform the identity; distances past
// the path answer its last point.

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"

// The spiral point at distance position.x, with position.y added to its y; w 0.
Vector4 GetSpiralPoint(const Vector4& position);
// The path angle (radians) at distance.
float GetSpiralAngle(float distance);
// A copy of the current spiral's view transform.
Matrix4 GetSpiralTransform();
// The spiral's centre (x, y, z, 0) from the tuning, with or without a spiral.
Vector4 GetSpiralCentre();
