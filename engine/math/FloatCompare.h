#pragma once
// The engine's float tolerance, shared by the math library, the render
// device's change tests and the animation caches.

#include <cstdint>
#include <cstring>

// True when the biased exponent of x is below 108, that is |x| < 2^-19.
// Sign, zero and denormals all count as nearly zero.
inline bool NearlyZero(float x) {
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return ((bits >> 23) & 0xFFu) < 108u;
}

// True when a - b is nearly zero, or when a and b have the same sign and
// their bit patterns are at most four units in the last place apart.
inline bool NearlyEqual(float a, float b) {
    if (NearlyZero(a - b)) return true;
    int32_t ia;
    int32_t ib;
    std::memcpy(&ia, &a, sizeof ia);
    std::memcpy(&ib, &b, sizeof ib);
    if ((ia < 0) != (ib < 0)) return false;
    int64_t difference = static_cast<int64_t>(ia) - static_cast<int64_t>(ib);
    return difference >= -4 && difference <= 4;
}
