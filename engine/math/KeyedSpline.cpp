/*
 * Maps between keys and spline parameters: AddPoint stores each key in the point's w, and both
 * lookups share SearchFrom, which relies on keys being added in growing order.
 */
#include "engine/math/KeyedSpline.h"

#include <algorithm>

void KeyedSpline::AddPoint(const Vector4& point, const Vector4& tangent, float key) {
    points.Append(Vector4(point.x, point.y, point.z, key));
    tangents.Append(tangent);
    lastKey = key;
}

float KeyedSpline::SearchFrom(int first, float key) const {
    int n = points.Num();
    // first must be at least 1, because point m - 1 is read as the segment's start.
    for (int m = first; m < n; ++m) {
        float endKey = points[m].w;
        if (key < endKey + 0.001f) {
            float startKey = points[m - 1].w;
            float span = endKey - startKey;
            // Equal keys leave no room to interpolate.
            if (span == 0.0f) return static_cast<float>(m - 1);
            // With keys 0, 2 and 6, key 3 stops at m = 2 and gives 1 + (3 - 2) / 4 = 1.25. A key
            // within the tolerance past endKey gives slightly more than m.
            return static_cast<float>(m - 1) + (key - startKey) / span;
        }
    }
    return std::max(0.0f, static_cast<float>(n - 1));
}

float KeyedSpline::KeyToParam(float key) const {
    if (points.Num() < 2) return std::max(0.0f, static_cast<float>(points.Num() - 1));
    return SearchFrom(1, key);
}

float KeyedSpline::AdvanceByKey(float t, float delta) const {
    int i, j;
    float s;
    if (!Locate(t, &i, &j, &s) || i + 1 >= points.Num()) return std::max(0.0f, static_cast<float>(points.Num() - 1));
    // Rebuilds the key at t by blending the two neighbouring keys linearly, the inverse of what
    // SearchFrom does.
    float key = (1.0f - s) * points[i].w + s * points[j].w + delta;
    return SearchFrom(i + 1, key);
}
