#pragma once
// The path of a spiral level: points about one sample step apart along a
// spiral that winds inwards around a centre, numbered by their distance
// along the level. Pure functions; the spiral challenge keeps the path.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Vector4.h"

// Distance along the level between two path points.
constexpr float kSpiralStep = 0.1777778f;
// A bound on the path for tuning values that would never end it.
constexpr int kSpiralMaxPoints = 1 << 16;

struct SpiralPathPoint {
    float distance;  // point index x kSpiralStep
    float angle;     // radians, from 0
    float radius;    // (1 - angle / total angle) x spiral radius
    float x;         // centre x + radius x sin(angle)
    float y;         // centre y
    float z;         // centre z - radius x cos(angle)
    uint32_t spare;  // 0
};
static_assert(sizeof(SpiralPathPoint) == 28, "seven 4-byte fields");

// Empties out and fills it: from angle 0 at the full radius, until the
// angle reaches 2 x loops x pi (nothing when that is not positive), at most
// kSpiralMaxPoints points (logged when cut).
void GenerateSpiralPath(DynArray<SpiralPathPoint>& out, float radius, float loops, const Vector4& centre);
// The path at a distance: the first point before 0, the last one past the
// end, a whole step's point as it is, between two points each field
// interpolated; all zero for an empty path.
SpiralPathPoint SampleSpiralPath(const DynArray<SpiralPathPoint>& path, float distance);
