// Segment counts, the sweep rule, and the flat shapes: cones, sectors,
// rings, discs, circles, rectangles, flat arrows and axes.

#include <algorithm>
#include <cmath>

#include "engine/math/FloatCompare.h"
#include "engine/render/PrimitiveWriter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

namespace {

// fmod keeps the sign of a, so a negative remainder gets one turn added: -1 gives about 5.28.
float Wrap(float a) {
    float w = std::fmod(a, kTwoPi);
    return w < 0.0f ? w + kTwoPi : w;
}

// Tests each component by itself and ignores w.
bool AllNearlyZero(const Vector4& v) { return NearlyZero(v.x) && NearlyZero(v.y) && NearlyZero(v.z); }

// The counts are the room the batch gets, so each caller must pass what it appends; line shapes
// pass 0 indices. The caller ends the batch with EndBatch.
PrimitiveBatch* BeginFlat(int vertices, int indices, int type) {
    return CurrentRenderScene->BeginColorBatch(DefaultFlatMaterial, vertices, indices, type);
}

}  // namespace

Vector4 CameraRight() { return CurrentRenderScene->cameraMatrix.GetColumn(0); }
Vector4 CameraUp() { return CurrentRenderScene->cameraMatrix.GetColumn(1); }
// The projection's signZ decides which way along the camera's third axis counts as the view
// direction, so the sides built from it by cross product follow the projection too.
Vector4 ViewDirection() {
    return Scale3(CurrentRenderScene->cameraMatrix.GetColumn(2), CurrentRenderScene->projection.signZ);
}

// About 12.57 segments per unit of radius, held between 8 and 50: r = 0.5 gives 6 and so 8, r = 1
// gives 12, and from about r = 4 on it stays at 50.
int CircleSegmentCount(float r) {
    int c = static_cast<int>(2.0f * kTwoPi * r);
    return c <= 7 ? 8 : std::min(c, 50);
}

// The same density for a part of the circle, with sweep in radians and a cap of 20: a quarter turn
// at r = 4 gives 12.
int ArcSegmentCount(float sweep, float r) {
    int c = static_cast<int>(2.0f * sweep * r);
    return c <= 7 ? 8 : std::min(c, 20);
}

// The sweep runs forward from start, so 0 to -kPi/2 gives three quarters of a turn. Folding d into
// -kPi to kPi first brings a difference just under a full turn close to 0, where the next test
// catches it. Angles that differ but land on the same direction, such as 0 and kTwoPi, then mean a
// full turn, while equal angles give 0.
float NormalizeSweep(float start, float end) {
    float d = Wrap(Wrap(end) - Wrap(start));
    if (d > kPi) d -= kTwoPi;
    if (NearlyZero(d) && !NearlyEqual(start, end)) return kTwoPi;
    return Wrap(d);
}

// Appends only the side of the cone, without a base: n + 1 vertices and n triangles, for which the
// batch must have room. Fewer than 2 segments means the count is taken from the radius. Nothing is
// appended when base and apex coincide.
void AppendConeSegments(PrimitiveBatch* batch, const Vector4& base, const Vector4& apex, float r, uint32_t color,
                        int segments) {
    int n = segments >= 2 ? segments : CircleSegmentCount(r);
    Vector4 d = Sub3(apex, base);
    if (AllNearlyZero(d)) return;
    Vector4 e = NormalizeOrZero3(d);
    Vector4 u = NormalizeOrZero3(Cross3(e, Vector4(e.y, e.z, -e.x, 0.0f)));
    Vector4 w = Cross3(u, e);
    // Indices count from here, so the cone can follow other shapes in the same batch.
    int first = batch->vertexCount;
    AddColorVertex(batch, apex, color);
    for (int k = 0; k < n; ++k) AddColorVertex(batch, CirclePoint(base, w, u, r, kTwoPi * k / n), color);
    for (int k = 1; k < n; ++k) AddTriangle(batch, first, first + k, first + k + 1);
    // The rim holds each point once, so the last triangle goes back to the first rim vertex.
    AddTriangle(batch, first, first + n, first + 1);
}

void AppendCone(PrimitiveBatch* batch, const Vector4& base, const Vector4& apex, float r, uint32_t color) {
    AppendConeSegments(batch, base, apex, r, color, 0);
}

// Appends a fan of n + 2 vertices and n triangles. Both ends of the arc get a vertex, so unlike
// the cone no triangle has to wrap round. Equal angles give a sweep of 0 and triangles without
// area.
void AppendSector(PrimitiveBatch* batch, const Vector4& center, const Vector4& u, const Vector4& v, float start,
                  float end, float r, uint32_t color, int segments) {
    float sweep = NormalizeSweep(start, end);
    int n = segments > 1 ? segments : ArcSegmentCount(sweep, r);
    float step = sweep / n;
    int first = batch->vertexCount;
    AddColorVertex(batch, center, color);
    for (int k = 0; k <= n; ++k) AddColorVertex(batch, CirclePoint(center, u, v, r, start + k * step), color);
    for (int k = 1; k <= n; ++k) AddTriangle(batch, first, first + k, first + k + 1);
}

// Needs room for 2n vertices and 2n triangles. The segment count comes from the outer radius, the
// longer edge, unless the caller gives at least 2.
void AppendRing(PrimitiveBatch* batch, const Vector4& center, const Vector4& u, const Vector4& v, float inner,
                float outer, uint32_t color, int segments) {
    int n = segments >= 2 ? segments : CircleSegmentCount(outer);
    int first = batch->vertexCount;
    for (int k = 0; k < n; ++k) {
        float angle = kTwoPi * k / n;
        AddColorVertex(batch, CirclePoint(center, u, v, inner, angle), color);
        AddColorVertex(batch, CirclePoint(center, u, v, outer, angle), color);
    }
    for (int k = 1; k <= n; ++k) {
        int a = first + 2 * (k - 1);
        // Inner vertices sit at even offsets and outer ones at odd offsets. The modulo joins the
        // last pair to the first: with n = 8 and k = 8, a is first + 14 and b is first.
        int b = first + 2 * (k % n);
        AddTriangle(batch, a, a + 1, b);
        AddTriangle(batch, a + 1, b + 1, b);
    }
}

// Built on the camera's right and up axes, so it faces the camera. The centre and 10 rim points
// make 11 vertices, and 10 triangles make 30 indices.
void DrawDisc(const Vector4& center, float r, uint32_t color) {
    PrimitiveBatch* batch = BeginFlat(11, 30, kPrimitiveIndexedTriangles);
    Vector4 right = CameraRight();
    Vector4 up = CameraUp();
    AddColorVertex(batch, center, color);
    for (int j = 1; j <= 10; ++j)
        AddColorVertex(batch, CirclePoint(center, right, up, r, kTwoPi * (j - 1) / 10), color);
    for (int j = 1; j <= 9; ++j) AddTriangle(batch, 0, j + 1, j);
    // The closing triangle keeps the order of the loop, with the next rim point before the current
    // one.
    AddTriangle(batch, 0, 1, 10);
    CurrentRenderScene->EndBatch(batch);
}

void DrawCircle(const Vector4& center, float r, uint32_t color) {
    PrimitiveBatch* batch = BeginFlat(11, 0, kPrimitiveLineStrip);
    Vector4 right = CameraRight();
    Vector4 up = CameraUp();
    // Eleven points for ten sides: the last repeats the first to close the strip.
    for (int k = 0; k <= 10; ++k) AddColorVertex(batch, CirclePoint(center, right, up, r, kTwoPi * k / 10), color);
    CurrentRenderScene->EndBatch(batch);
}

// Lies in the matrix's x-y plane and has 10 steps whatever the radius, so the batch size is fixed:
// the centre plus 11 arc points.
void DrawSector(const Matrix4& m, float start, float end, float r, uint32_t color) {
    MatrixFrame f(m);
    float step = NormalizeSweep(start, end) / 10;
    PrimitiveBatch* batch = BeginFlat(12, 30, kPrimitiveIndexedTriangles);
    AddColorVertex(batch, f.t, color);
    for (int k = 0; k <= 10; ++k) AddColorVertex(batch, CirclePoint(f.t, f.x, f.y, r, start + k * step), color);
    for (int k = 1; k <= 10; ++k) AddTriangle(batch, 0, k, k + 1);
    CurrentRenderScene->EndBatch(batch);
}

namespace {

Vector4 PlanePoint(const MatrixFrame& f, float a, float b) { return Add3(f.t, Add3(Scale3(f.x, a), Scale3(f.y, b))); }

}  // namespace

void DrawRect(const Matrix4& m, float x, float y, float w, float h, uint32_t color) {
    MatrixFrame f(m);
    PrimitiveBatch* batch = BeginFlat(4, 6, kPrimitiveIndexedTriangles);
    AddColorVertex(batch, PlanePoint(f, x, y), color);
    AddColorVertex(batch, PlanePoint(f, x, y + h), color);
    AddColorVertex(batch, PlanePoint(f, x + w, y), color);
    AddColorVertex(batch, PlanePoint(f, x + w, y + h), color);
    // The triangles share the diagonal from corner 1 to corner 2 and turn the same way.
    AddTriangle(batch, 0, 1, 2);
    AddTriangle(batch, 1, 3, 2);
    CurrentRenderScene->EndBatch(batch);
}

void DrawRectOutline(const Matrix4& m, float x, float y, float w, float h, uint32_t color) {
    MatrixFrame f(m);
    PrimitiveBatch* batch = BeginFlat(5, 0, kPrimitiveLineStrip);
    // Walks round the edge, unlike DrawRect's corner order, and ends on the first corner again to
    // close the strip.
    AddColorVertex(batch, PlanePoint(f, x, y), color);
    AddColorVertex(batch, PlanePoint(f, x, y + h), color);
    AddColorVertex(batch, PlanePoint(f, x + w, y + h), color);
    AddColorVertex(batch, PlanePoint(f, x + w, y), color);
    AddColorVertex(batch, PlanePoint(f, x, y), color);
    CurrentRenderScene->EndBatch(batch);
}

void DrawFlatArrow(const Vector4& from, const Vector4& to, float width, uint32_t color) {
    Vector4 d = Sub3(to, from);
    if (AllNearlyZero(d)) return;
    // The side vector is perpendicular to both the view and the arrow, which turns the flat shape
    // towards the camera. An arrow pointing along the view has no such side and is not drawn.
    Vector4 s = Cross3(ViewDirection(), d);
    if (AllNearlyZero(s)) return;
    s = NormalizeOrZero3(s);
    float length = Length3(d);
    Vector4 e = Scale3(d, 1.0f / length);
    // The shaft takes 65% of the length and the head the rest. The shaft reaches 0.4 * width to
    // each side and the head a full width: length 10 and width 1 give a shaft 6.5 long and 0.8
    // wide, and a head 3.5 long and 2 wide.
    Vector4 along = Scale3(e, 0.65f * length);
    PrimitiveBatch* batch = BeginFlat(7, 9, kPrimitiveIndexedTriangles);
    Vector4 v0 = Sub3(from, Scale3(s, 0.4f * width));
    AddColorVertex(batch, v0, color);
    AddColorVertex(batch, Add3(v0, along), color);
    AddColorVertex(batch, Add3(Sub3(from, Scale3(s, width)), along), color);
    AddColorVertex(batch, Add3(from, Scale3(e, length)), color);
    AddColorVertex(batch, Add3(Add3(from, Scale3(s, width)), along), color);
    AddColorVertex(batch, Add3(Add3(from, Scale3(s, 0.4f * width)), along), color);
    AddColorVertex(batch, Add3(from, Scale3(s, 0.4f * width)), color);
    // Vertices 0, 1, 5 and 6 are the shaft; 2, 3 and 4 are the head, with 3 at the tip.
    AddTriangle(batch, 0, 1, 6);
    AddTriangle(batch, 1, 5, 6);
    AddTriangle(batch, 2, 3, 4);
    CurrentRenderScene->EndBatch(batch);
}

void DrawAxes(const Matrix4& m, float length) {
    MatrixFrame f(m);
    PrimitiveBatch* batch = BeginFlat(6, 0, kPrimitiveLines);
    const Vector4* axes[3] = {&f.x, &f.y, &f.z};
    // Red is the lowest byte, so x is red, y green and z blue, all opaque.
    const uint32_t colors[3] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u};
    for (int i = 0; i < 3; ++i) {
        AddColorVertex(batch, f.t, colors[i]);
        AddColorVertex(batch, Add3(f.t, Scale3(*axes[i], length)), colors[i]);
    }
    CurrentRenderScene->EndBatch(batch);
}
