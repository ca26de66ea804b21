/*
 * Keeps one float in one of two modes picked by the moving flag: approaching target at a limited
 * rate, or drifting around it. Setters pass values through Limit before storing them, and
 * SetTarget starts an approach that Update ends.
 */
#include "engine/math/DampedValue.h"

#include <algorithm>
#include <cmath>

#include "engine/math/FloatCompare.h"

float DampedValue::Limit(float v) const {
    if (!limited) return v;
    return std::min(std::max(v, minValue), maxValue);
}

void DampedValue::Set(float v) {
    v = Limit(v);
    value = v;
    target = v;
    moving = 0;
}

void DampedValue::SetTarget(float v) {
    v = Limit(v);
    if (NearlyEqual(v, target) || NearlyEqual(v, value)) return;
    target = v;
    moving = 1;
    // Only the sign changes, so the drift after arrival first continues in the direction of the
    // approach.
    driftSpeed = std::copysign(driftSpeed, v - value);
}

void DampedValue::SetLimits(float minimum, float maximum) {
    minValue = minimum;
    maxValue = maximum;
    limited = 1;
}

void DampedValue::Update(float dt) {
    if (moving) {
        float difference = target - value;
        // Capping at the remaining distance prevents overshoot: rate 2, dt 0.5 and 0.3 left give a
        // step of 0.3, not 1.
        float step = std::min(dt * rate, std::fabs(difference));
        value += std::copysign(step, difference);
        moving = NearlyEqual(value, target) ? 0 : 1;
        return;
    }
    float hi = target + range;
    float lo = target - range;
    if (limited) {
        hi = std::min(hi, maxValue);
        lo = std::max(lo, minValue);
    }
    value += dt * driftSpeed;
    if (value > hi || value < lo) {
        // Pulling the value back to the edge before reversing keeps the next step from starting
        // outside the band and flipping again.
        value = std::min(hi, std::max(lo, value));
        driftSpeed = -driftSpeed;
    }
}
