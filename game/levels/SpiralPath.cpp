#include "game/levels/SpiralPath.h"

#include <cmath>

#include "engine/platform/os/Log.h"

namespace {

constexpr float kPi = 3.1415927f;
// Parts of the angle step's formula.
constexpr float kLoopOffset = 6.1832f;
constexpr float kTwoSteps = 0.3555556f;

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

void GenerateSpiralPath(DynArray<SpiralPathPoint>& out, float radius, float loops, const Vector4& centre) {
    out.Empty();
    const float total = 2.0f * loops * kPi;
    float angle = 0.0f;
    while (total > 0.0f && angle < total && angle / total <= 1.0f) {
        if (out.Num() == kSpiralMaxPoints) {
            LogMessage("SpiralPath: path cut at %d points (radius %g, loops %g)", kSpiralMaxPoints, radius, loops);
            return;
        }
        // Index x step, not a running sum, so the sampler finds each point at its distance.
        const float distance = static_cast<float>(out.Num()) * kSpiralStep;
        const float r = (1.0f - angle / total) * radius;
        out.Append(SpiralPathPoint{distance, angle, r, centre.x + r * std::sin(angle), centre.y,
                                   centre.z - r * std::cos(angle), 0u});
        // Steps of about kSpiralStep along the curve, longer near the centre.
        const float u = angle - kLoopOffset * loops;
        const float k = radius / loops;
        const float q = k * k * u * u + kTwoSteps * k;
        angle = angle + 2.0f * kPi * (u + std::sqrt(q) / k);
    }
}

SpiralPathPoint SampleSpiralPath(const DynArray<SpiralPathPoint>& path, float distance) {
    const int count = path.Num();
    if (count == 0) return SpiralPathPoint{0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0u};
    if (distance < 0.0f) return path[0];
    const float i = distance / kSpiralStep;
    // Past the last point (or not a number): the last point.
    if (!(i < static_cast<float>(count - 1))) return path[count - 1];
    const float f = i - std::floor(i);
    if (f <= 0.01f) return path[static_cast<int>(i)];
    const int j = static_cast<int>(i - f + 0.1f);
    const SpiralPathPoint& a = path[j];
    const SpiralPathPoint& b = path[j + 1];
    return SpiralPathPoint{Mix(a.distance, b.distance, f),
                           Mix(a.angle, b.angle, f),
                           Mix(a.radius, b.radius, f),
                           Mix(a.x, b.x, f),
                           Mix(a.y, b.y, f),
                           Mix(a.z, b.z, f),
                           0u};
}
