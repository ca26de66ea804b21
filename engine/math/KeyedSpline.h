#pragma once
// A spline whose points carry a growing key in w (a time or a distance), so
// it can be sampled by key instead of by parameter.

#include "engine/math/Spline.h"

class KeyedSpline : public Spline {
public:
    // Empty arrays, lastKey 0.
    KeyedSpline() = default;

    // Appends (point x, y, z, key) and the tangent; lastKey = key.
    void AddPoint(const Vector4& point, const Vector4& tangent, float key);

    // The parameter at which the keys reach key, interpolated linearly inside
    // the first segment whose end key exceeds key - 0.001 (segment 0 may be
    // extrapolated backwards); n - 1 past the last key, max(0, n - 1) with
    // fewer than two points. A segment whose two keys are equal maps to its
    // start.
    float KeyToParam(float key) const;
    // The parameter whose key is the key at t plus delta, searching from t's
    // segment onwards only.
    float AdvanceByKey(float t, float delta) const;

    float lastKey = 0.0f;  // key of the last point added; Clear leaves it

private:
    // The search of KeyToParam from point m = first onwards.
    float SearchFrom(int first, float key) const;
};
