#pragma once
// One axis of a lens's follow spring: the position chases the target like a
// mass on a spring with critical-style damping. Stepped with the frame time.

// Substeps one Update integrates at most; a frame the spring would cut finer
// than this (a very stiff or light spring) leaves the rest of its time out.
constexpr int kFollowSpringMaxSubsteps = 64;

struct FollowSpring {
    // Mass must be above 0 and the coefficient (stiffness) not negative, both
    // finite; a value that is not keeps the previous one. They come from
    // tuning and from level data.
    void SetParameters(float newMass, float newCoefficient);
    // Integrates dt seconds in substeps no longer than 1 / (2 sqrt(k / m)),
    // always one more after the last that ends within dt (a 1/60 s frame of
    // a soft spring is two substeps). Nothing for dt <= 0.
    void Update(float dt);
    // Target and position at value, velocity 0.
    void Snap(float value);

    float target = 0.0f;
    float position = 0.0f;
    float velocity = 0.0f;
    float coefficient = 5.0f;
    float mass = 1.0f;
};
