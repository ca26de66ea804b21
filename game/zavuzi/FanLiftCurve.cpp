/*
 * Turns progress along x into a height on a half sine wave that starts and ends level.
 */
#include "game/zavuzi/FanLiftCurve.h"

#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
}

float FanLiftY(float startX, float endX, float startY, float targetY, float x) {
    const float span = endX - startX;
    float u = span > 0.0f ? (x - startX) / span : 1.0f;
    if (u < 0.0f) u = 0.0f;
    if (u > 1.0f) u = 1.0f;
    // A quarter of the way, u 0.25, has made about 0.146 of the rise.
    const float eased = 0.5f + 0.5f * std::sin(u * kPi - kPi / 2.0f);
    return startY + (targetY - startY) * eased;
}
