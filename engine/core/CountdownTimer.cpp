#include "engine/core/CountdownTimer.h"

float CountdownTimer::Update(float dt) {
    // Already run out: no overshoot to hand on, or a chain of timers would
    // pass the same frame time on again each frame.
    if (remaining <= 0.0f) {
        remaining = 0.0f;
        return 0.0f;
    }
    float left = remaining;
    remaining -= dt;
    if (remaining < 0.0f) {
        remaining = 0.0f;
        return dt - left;
    }
    return 0.0f;
}
