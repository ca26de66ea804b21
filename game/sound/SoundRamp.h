#pragma once
// A value eased over time: the volumes of the sound manager's categories.

struct SoundRamp {
    float duration = 0.0f;  // seconds the ease takes; 0: the target at once
    float elapsed = 0.0f;   // seconds since the ease began
    float from = 0.0f;
    float to = 0.0f;
    float current = 0.0f;

    // Towards value over seconds from the current value; with 0 seconds every
    // field takes value at once.
    void Set(float value, float seconds);
};
