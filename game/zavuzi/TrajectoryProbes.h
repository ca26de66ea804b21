#pragma once
// The trajectory probes: a LandingProbe cast along a player's predicted
// fall, in steps of 1/60 s. ProbeLanding serves the camera's transition
// rules, ProbeGround the falling camera.

#include <box2d/b2_math.h>

class LandingProbe;
class PhysicsPlayer;

// The most steps a fall is followed towards one segment's end (10 s).
constexpr int kMaxFallSteps = 600;
// The most debug points drawn along one segment.
constexpr int kMaxTracePoints = 600;

// A player's fall as the probes predict it, from the player's current
// position and velocity under its own gravity, at the run speed.
struct PredictedFall {
    explicit PredictedFall(const PhysicsPlayer& player);

    // One step: y += vy / 60, then vy += g / 60, then x += u / 60.
    void Step();
    // Steps while y is above targetY (none when it is not); false when
    // kMaxFallSteps steps do not get there, which leaves the fall where
    // they ended.
    bool FallTo(float targetY);

    b2Vec2 position;
    float vy;  // units per second
    float g;   // vertical acceleration x gravity scale
    float u;   // horizontal speed: the run speed in units per second
};

// Resets probe and casts it along two segments of the fall, down to 1.6 and
// then to 1.6 - 2 x reach / 3 below the player (reach is negative: -7.2 for
// 6.4), stopping at the first flagged hit; a segment the fall never reaches
// is not cast, and the probe reports nothing from there on. Read hitFlag
// and wallFlag.
void ProbeLanding(LandingProbe* probe, const PhysicsPlayer& player, float reach);
// Resets probe and casts it along four segments of the fall ending 1/12,
// 3/12, 6/12 and all of depth (negative) below the player, stopping at the
// first flagged hit, with from and to of the last segment cast. hitFlag
// tells whether ground was found and point where.
void ProbeGround(LandingProbe* probe, const PhysicsPlayer& player, float depth);
