#pragma once
// A value eased over time: a cue's volume and pitch, the sound manager's
// category volumes, a music stem's level.

struct SoundRamp {
    float duration = 0.0f;  // seconds the ease takes; 0: the target at the next ease
    float elapsed = 0.0f;   // seconds since the ease began
    float from = 0.0f;      // value when the ease began
    float to = 0.0f;        // target
    float current = 0.0f;   // value now

    // Every field at value (from = to = current), no ease running.
    static SoundRamp At(float value);

    // Towards value over seconds from the current value, which itself moves
    // only with the next Ease; with 0 seconds every field takes value at once.
    void Set(float value, float seconds);
    // Advances by dt seconds: a cosine ease-in-out from `from` to `to` that
    // starts and ends with zero slope, then `to` once the duration is over.
    void Ease(float dt);
};
