#include "game/zavuzi/FollowSpring.h"

#include <algorithm>
#include <cmath>

void FollowSpring::SetParameters(float newMass, float newCoefficient) {
    // A zero mass would make the substep zero and the frame never end.
    if (std::isfinite(newMass) && newMass > 0.0f) mass = newMass;
    if (std::isfinite(newCoefficient) && newCoefficient >= 0.0f) coefficient = newCoefficient;
}

void FollowSpring::Update(float dt) {
    if (!(dt > 0.0f)) return;
    const float k = coefficient;
    const float m = mass;
    const float step = std::min(dt, 1.0f / (2.0f * std::sqrt(k / m)));
    float remaining = dt;
    // The loop runs while remaining >= 0, so the substep that ends exactly
    // on dt is followed by one more.
    for (int i = 0; i < kFollowSpringMaxSubsteps && remaining >= 0.0f; ++i) {
        // The damping takes the root of k alone, not of k x m.
        const float damping = -2.0f * std::sqrt(k) * velocity;
        const float a1 = (k * (target - position) + damping) / m;
        position += velocity * step + 0.5f * step * step * a1;
        const float a2 = (k * (target - position) + damping) / m;
        velocity += (a1 + a2) * 0.5f * step;
        remaining -= step;
    }
}

void FollowSpring::Snap(float value) {
    target = value;
    position = value;
    velocity = 0.0f;
}
