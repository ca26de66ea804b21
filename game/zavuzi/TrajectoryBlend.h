#pragma once
// Makes a launched jump look placed: the runner leaves from wherever it is,
// but up to the apex its position is blended onto the ideal arc through the
// launch pad's point. Both arcs are integrated with the runner's acceleration
// times the jump's gravity scale. Held inside the spring and bounce states;
// plain numbers, no allocation.
//
// World units, units per second, seconds.

#include <box2d/b2_math.h>

#include "engine/core/CountdownTimer.h"

class PhysicsPlayer;

struct TrajectoryBlend {
    // Starts both arcs from the runner's current position and acceleration
    // (read now, the runner is not kept past the call's use): target is the
    // pad's point the ideal arc passes through. The blend lasts until the
    // ideal arc's apex less one step; 0 when that time is not a real positive
    // number (no gravity, a downward launch).
    void Init(const PhysicsPlayer* runner, b2Vec2 target, b2Vec2 launchVelocity, float scale);
    // Advances the timer and both arcs by dt; the blended point, the actual
    // arc at the launch running into the ideal arc at the apex.
    b2Vec2 Step(float dt);
    // The blend still runs (the apex not reached).
    bool IsRunning() const { return timer.GetRemaining() > 0.0f; }

    const PhysicsPlayer* player = nullptr;
    float gravityScale = 0.0f;
    CountdownTimer timer;
    b2Vec2 idealPosition = b2Vec2(0.0f, 0.0f);
    b2Vec2 idealVelocity = b2Vec2(0.0f, 0.0f);
    b2Vec2 actualPosition = b2Vec2(0.0f, 0.0f);
    b2Vec2 actualVelocity = b2Vec2(0.0f, 0.0f);
};

// A pad closer than this in x to the runner is taken as under it.
constexpr float kTrajectoryAlignWidth = 0.17777779f;
// The walk along the ideal arc stops after this many steps whatever the distance.
constexpr int kTrajectoryMaxWalkSteps = 600;
