#pragma once
// Three-component helpers over Vector4 for the math library's own code.
// Each reads x, y, z only; results carry w = 0.

#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/math/Vector4.h"

inline Vector4 Add3(const Vector4& a, const Vector4& b) { return Vector4(a.x + b.x, a.y + b.y, a.z + b.z, 0.0f); }
inline Vector4 Sub3(const Vector4& a, const Vector4& b) { return Vector4(a.x - b.x, a.y - b.y, a.z - b.z, 0.0f); }
inline Vector4 Scale3(const Vector4& v, float k) { return Vector4(v.x * k, v.y * k, v.z * k, 0.0f); }
inline float Dot3(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float Dot4(const Vector4& a, const Vector4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline Vector4 Cross3(const Vector4& a, const Vector4& b) {
    return Vector4(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x, 0.0f);
}
inline float Length3(const Vector4& v) { return std::sqrt(Dot3(v, v)); }
inline float Length4(const Vector4& v) { return std::sqrt(Dot4(v, v)); }
inline float Distance3(const Vector4& a, const Vector4& b) { return Length3(Sub3(a, b)); }

// 1 / length, or 0 where that is not finite (zero, underflowing, negative or
// NaN length): a vector without length has no direction, and the callers
// get zeros instead of NaN or infinities.
inline float InverseOrZero(float length) {
    if (!(length > 0.0f)) return 0.0f;
    float inverse = 1.0f / length;
    return std::isfinite(inverse) ? inverse : 0.0f;
}

// v / |v| over x, y, z; (0, 0, 0, 0) for a vector without length.
inline Vector4 NormalizeOrZero3(const Vector4& v) { return Scale3(v, InverseOrZero(Length3(v))); }

// 1 / |v| over all four components, or 0 where that is not finite.
inline float InverseLengthOrZero4(const Vector4& v) { return InverseOrZero(Length4(v)); }
