#include "game/zavuzi/EasedValue.h"

#include <cmath>

namespace {

// Advances elapsed by dt; false once the easing is over, else the sine
// factor of the way from start to end.
bool Advance(float& elapsed, float duration, float dt, float& factor) {
    elapsed += dt;
    if (!(elapsed < duration)) return false;
    factor = 0.5f + 0.5f * std::sin((elapsed / duration) * kLensPi - kLensHalfPi);
    return true;
}

}  // namespace

float WrapAngle(float a) {
    if (a > kLensPi) return a - kLensTwoPi;
    if (a < -kLensPi) return a + kLensTwoPi;
    return a;
}

void EasedValue::Set(float value, float seconds) {
    if (seconds == 0.0f) {
        duration = 0.0f;
        elapsed = 0.0f;
        start = end = current = value;
        return;
    }
    end = value;
    start = current;
    duration = seconds;
    elapsed = 0.0f;
}

void EasedValue::Move(float delta, float seconds) { Set(current + delta, seconds); }

void EasedValue::Update(float dt) {
    float factor;
    current = Advance(elapsed, duration, dt, factor) ? start + (end - start) * factor : end;
}

void EasedPair::Set(float x, float y, float seconds) {
    const float value[2] = {x, y};
    for (int i = 0; i < 2; ++i) {
        if (seconds == 0.0f) {
            start[i] = end[i] = current[i] = value[i];
        } else {
            end[i] = value[i];
            start[i] = current[i];
        }
    }
    duration = seconds == 0.0f ? 0.0f : seconds;
    elapsed = 0.0f;
}

void EasedPair::Move(float dx, float dy, float seconds) { Set(current[0] + dx, current[1] + dy, seconds); }

void EasedPair::Update(float dt) {
    float factor;
    bool easing = Advance(elapsed, duration, dt, factor);
    for (int i = 0; i < 2; ++i) current[i] = easing ? start[i] + (end[i] - start[i]) * factor : end[i];
}

void EasedAngle::Set(float angle, float seconds) { EaseTo(WrapAngle(angle), seconds); }

// end is already wrapped once: Turn must not wrap its sum a second time.
void EasedAngle::EaseTo(float wrappedEnd, float seconds) {
    start = WrapAngle(current);
    end = wrappedEnd;
    // The short way: across the seam where pi meets -pi rather than through 0.
    if (std::fabs(end - start) > kLensPi) {
        if (end < start) {
            start -= kLensTwoPi;
        } else {
            end -= kLensTwoPi;
        }
    }
    elapsed = 0.0f;
    duration = seconds;
}

void EasedAngle::Turn(float delta, float seconds) { EaseTo(WrapAngle(WrapAngle(current) + delta), seconds); }

void EasedAngle::Update(float dt) {
    float factor;
    current = Advance(elapsed, duration, dt, factor) ? start + (end - start) * factor : end;
}
