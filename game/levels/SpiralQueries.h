#pragma once
// The spiral path's queries for the beats of a spiral level, answered from
// the spiral the started spiral challenge (game/levels/play) hands in.
// Without one a point is
// the origin, every angle 0 and the transform the identity; distances past
// the path answer its last point.

#include "engine/math/Matrix4.h"
#include "engine/math/Vector4.h"
#include "game/levels/SpiralPath.h"

// The spiral's path and view transform, not owned; null for none.
void SetQueriedSpiral(const DynArray<SpiralPathPoint>* path, const Matrix4* transform);

// The spiral point at distance position.x, with position.y added to its y; w 0.
Vector4 GetSpiralPoint(const Vector4& position);
// The path angle (radians) at distance.
float GetSpiralAngle(float distance);
// A copy of the current spiral's view transform.
Matrix4 GetSpiralTransform();
// The spiral's centre (x, y, z, 0) from the tuning, with or without a spiral.
Vector4 GetSpiralCentre();
Vector4 GetSpiralTuningCentre();
