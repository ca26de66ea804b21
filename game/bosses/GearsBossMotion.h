#pragma once
// The turns and approach curves of the world-4 boss's body.

#include "engine/math/Quaternion.h"

constexpr float kGearsPi = 3.14159265358979f;

// a x b (b applied first).
Quaternion GearsProduct(const Quaternion& a, const Quaternion& b);
// Half turns about the x and the y axis.
Quaternion GearsHalfTurnX();
Quaternion GearsHalfTurnY();
// Upside down and facing backwards: the x half turn after the y one.
Quaternion GearsUpsideDown();
// 0.5 + 0.5 sin(pi p - pi/2): 0 at p = 0, 1 at p = 1, flat at both ends.
float GearsEase(float p);
// How far behind the runner the body is at blend e: from the far
// distance (e 0) to the chase distance (e 1).
float GearsBehind(float e);
