#pragma once
// The world-2 boss's motion pieces shared by its states: the step along the
// velocity, home ahead of the runner, the slam of its rise and drop, and
// its turns.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

class NatureBoss;

// position += velocity x dt for x, y and z (w kept 0).
inline void NatureBossMove(Vector4& position, const Vector4& velocity, float dt) {
    position.x += velocity.x * dt;
    position.y += velocity.y * dt;
    position.z += velocity.z * dt;
    position.w = 0.0f;
}

// (level speed, 0, 0).
Vector4 NatureBossRunVelocity();
// The runner's x into *x; false, *x untouched, without a runner.
bool NatureBossRunnerX(const NatureBoss& boss, float* x);
// Puts the body at home (runner x + 16, the track height, 0); nothing without a runner.
void NatureBossGoHome(NatureBoss& boss);
// Rotation by angle radians about the y or the z axis.
Quaternion NatureBossTurnY(float angle);
Quaternion NatureBossTurnZ(float angle);
// The landing of the rise and the drop: id 9, the delayed slam sound, the
// camera shake, the big rumble and the ambient loop to full.
void NatureBossSlam(NatureBoss& boss, float shakeStrength, float shakeSeconds);
