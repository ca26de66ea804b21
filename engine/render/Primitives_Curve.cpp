// Ribbons along splines, facing the camera or following the spline's frames.

#include <cmath>

#include "engine/math/OrientedSpline.h"
#include "engine/math/Spline.h"
#include "engine/render/PrimitiveWriter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

namespace {

constexpr int kMaxRibbonVertices = 65536;

// The side vector of the ribbon at t, half its width long.
using SideFunction = Vector4 (*)(const Spline& spline, float t, const Vector4& tangent, float half);

Vector4 CameraSide(const Spline&, float, const Vector4& tangent, float half) {
    return Scale3(NormalizeOrZero3(Cross3(ViewDirection(), tangent)), half);
}

Vector4 FrameSide(const Spline& spline, float t, const Vector4& tangent, float) {
    const OrientedSpline& oriented = static_cast<const OrientedSpline&>(spline);
    return Scale3(NormalizeOrZero3(Cross3(oriented.EvaluateOrientation(t), tangent)), oriented.EvaluateScalar(t));
}

// One station: two vertices, and the quad back to the previous one. False
// when the batch has no room left.
bool AddStation(PrimitiveBatch* batch, const Spline& spline, float t, float half, uint32_t color, SideFunction side) {
    if (batch->vertexCount + 2 > batch->vertexCapacity || batch->indexCount + 6 > batch->indexCapacity) return false;
    Vector4 p = spline.Evaluate(t);
    Vector4 s = side(spline, t, spline.EvaluateTangent(t), half);
    int current = batch->vertexCount;
    AddColorVertex(batch, Add3(p, s), color);
    AddColorVertex(batch, Sub3(p, s), color);
    if (current >= 2) {
        int previous = current - 2;
        AddTriangle(batch, previous, previous + 1, current);
        AddTriangle(batch, previous + 1, current + 1, current);
    }
    return true;
}

void DrawRibbon(const Spline& spline, float step, float half, uint32_t color, SideFunction side) {
    int count = spline.points.Num();
    // A step that is not positive would never move along the spline.
    if (count <= 1 || !(step > 0.0f)) return;
    float last = static_cast<float>(count - 1);
    float length = spline.GetLength(0.0f, last);
    double m = 2.0 * std::trunc(static_cast<double>(length) / step) + 16.0;
    // 16-bit indices reach no further; the walk stops when the batch is full.
    double vertices = m * count;
    double indices = m * (3.0 * count - 3.0);
    int vertexCapacity = vertices < kMaxRibbonVertices ? static_cast<int>(vertices) : kMaxRibbonVertices;
    int indexCapacity = indices < 3.0 * kMaxRibbonVertices ? static_cast<int>(indices) : 3 * kMaxRibbonVertices;
    PrimitiveBatch* batch = CurrentRenderScene->BeginColorBatch(DefaultFlatMaterial, vertexCapacity, indexCapacity,
                                                                kPrimitiveIndexedTriangles);
    float t = 0.0f;
    while (last - 0.001f > t) {
        float next = spline.Advance(t, step, 0.1f, nullptr);
        if (!AddStation(batch, spline, t, half, color, side)) break;
        // A walk that stopped past a spline point puts the next station on it.
        float following = std::trunc(next) != std::trunc(t) ? std::floor(next) : next;
        if (!(following > t)) break;
        t = following;
    }
    AddStation(batch, spline, last, half, color, side);
    CurrentRenderScene->EndBatch(batch);
}

}  // namespace

void DrawCurveRibbon(const Spline& spline, float step, float half, uint32_t color) {
    DrawRibbon(spline, step, half, color, CameraSide);
}

void DrawOrientedCurveRibbon(const OrientedSpline& spline, float step, uint32_t color) {
    DrawRibbon(spline, step, 0.0f, color, FrameSide);
}
