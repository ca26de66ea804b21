#pragma once
// The draws of the particle effects, from the C library's random(), so that
// seeding it with srandom() repeats an effect exactly.

#include <cstdlib>

// random() × 2^-31, in [0, 1).
inline float EffectsRandomUnit() {
    float u = static_cast<float>(static_cast<double>(random()) * (1.0 / 2147483648.0));
    // The float nearest a draw just below 1 is 1 itself.
    return u < 1.0f ? u : 0.99999994f;
}

// 2u - 1, in [-1, 1).
inline float EffectsRandomSigned() { return 2.0f * EffectsRandomUnit() - 1.0f; }

inline float EffectsLerp(float a, float b, float u) { return a * (1.0f - u) + b * u; }
