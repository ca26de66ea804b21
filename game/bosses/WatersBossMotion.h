#pragma once
// The curves and poses the world-1 boss's states move its body along. The
// blends mix quaternions component by component and normalise, without
// turning either to the shorter arc: the sign of a pose decides the way the
// body turns.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

constexpr float kWatersPi = 3.14159265358979f;

// 0.5 + 0.5 sin(pi p - pi/2): 0 at p = 0, 1 at p = 1, flat at both ends.
float WatersEase(float p);
// a (1 - t) + b t, normalised (a length below 0.0001 counts as 0.0001).
Quaternion WatersBlend(const Quaternion& a, const Quaternion& b, float t);
// Rotations about y and z by radians.
Quaternion WatersRotationY(float angle);
Quaternion WatersRotationZ(float angle);
// a x b (b applied first).
Quaternion WatersProduct(const Quaternion& a, const Quaternion& b);
float WatersDegrees(float degrees);

// The angle whose cosine is -14 / sqrt(14^2 + 6^2): the body looks from its
// place 14 ahead and 6 deep back to the runner's lane.
float WatersSwimAngle();
// R_y(angle + pi) x R_y(pi) x R_z(5 degrees).
Quaternion WatersSwimPose();

// The x of the rail run's trail at depth z behind a body at x: on a circle
// of radius 4.5 about it, and the body's x itself where the circle has no
// point (past 4.5 deep).
float WatersRailTrailX(float x, float z);

// The quadratic Bezier point of p0, p1, p2 at t (w 0).
Vector4 WatersArcPoint(const Vector4& p0, const Vector4& p1, const Vector4& p2, float t);
