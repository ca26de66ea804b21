/*
 * Holds two borrowed pointers in one shared record, and each query reads through whatever
 * SetQueriedSpiral stored last. The path and the transform must therefore outlive their use here,
 * until other pointers or nulls replace them. The centre does not depend on that record: it is
 * read from the tuning values on each call.
 */
#include "game/levels/SpiralQueries.h"

#include "game/tuning/TuningValues.h"

namespace {

struct QueriedSpiral {
    const DynArray<SpiralPathPoint>* path = nullptr;
    const Matrix4* transform = nullptr;
};
QueriedSpiral g_spiral;

}  // namespace

void SetQueriedSpiral(const DynArray<SpiralPathPoint>* path, const Matrix4* transform) {
    g_spiral.path = path;
    g_spiral.transform = transform;
}

Vector4 GetSpiralPoint(const Vector4& position) {
    if (g_spiral.path == nullptr) return Vector4(0.0f, 0.0f, 0.0f, 0.0f);
    const SpiralPathPoint point = SampleSpiralPath(*g_spiral.path, position.x);
    return Vector4(point.x, point.y + position.y, point.z, 0.0f);
}

float GetSpiralAngle(float distance) {
    if (g_spiral.path == nullptr) return 0.0f;
    return SampleSpiralPath(*g_spiral.path, distance).angle;
}

Matrix4 GetSpiralTransform() { return g_spiral.transform != nullptr ? *g_spiral.transform : Matrix4::Identity; }

Vector4 GetSpiralCentre() { return GetSpiralTuningCentre(); }

Vector4 GetSpiralTuningCentre() {
    Vector4 centre;
    return ReadTuningVector(centre, Tuning::FinalBossWorldOrigin);
}
