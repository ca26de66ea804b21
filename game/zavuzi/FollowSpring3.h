#pragma once
// A follow spring in three axes that share one coefficient and one mass,
// each integrated as a lens's follow spring is. The rail camera keeps one of
// its own to blend from where the camera was.

#include "engine/math/Vector4.h"
#include "game/zavuzi/FollowSpring.h"

struct FollowSpring3 {
    // Targets, positions and velocities 0; the parameters as SetParameters
    // takes them, the default (coefficient 5, mass 1) where they are refused.
    FollowSpring3(float coefficient, float mass);

    // Mass must be above 0 and the coefficient not negative, both finite;
    // a value that is not keeps the previous one.
    void SetParameters(float mass, float coefficient);
    // Every axis over dt seconds, in capped substeps; nothing for dt <= 0.
    void Update(float dt);

    // Targets x, y, z of p (w ignored).
    void SetTarget(const Vector4& p);
    // Targets and positions at p; the velocities stay.
    void Place(const Vector4& p);
    // The positions, w 0.
    Vector4 GetPosition() const;

    FollowSpring axes[3];  // x, y, z; keep their parameters equal through SetParameters
};
