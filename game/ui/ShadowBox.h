#pragma once
// The box the level's shadow light draws its casters in: what player 0's
// camera sees of the plane z = 10, widened on the side the light comes from
// so that casters just out of view still throw their shadows into it.

#include "engine/math/Vector4.h"

struct ShadowBox {
    Vector4 min;  // w 0
    Vector4 max;  // w 0
};

// camera: the camera's position; tanHalfFovY and aspect: its projection's;
// lightX, lightY: the x and y of the light's direction.
ShadowBox ComputeShadowBox(const Vector4& camera, float tanHalfFovY, float aspect, float lightX, float lightY);
