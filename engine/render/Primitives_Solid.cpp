// The solid shapes: boxes, cones, arrows, spheres and cylinders.

#include <cmath>
#include <cstring>

#include "engine/math/FloatCompare.h"
#include "engine/render/PrimitiveWriter.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"

namespace {

// Two triangles per face, in the order -y, -z, -x, +x, +z, +y, numbered by the corner bits that
// CornerSign reads. They turn counter-clockwise seen from outside when the axes are right-handed
// and the half sizes positive.
const uint16_t kBoxIndices[36] = {0, 4, 5, 0, 5, 1, 0, 2, 6, 0, 6, 4, 0, 1, 3, 0, 3, 2,
                                  5, 4, 6, 5, 6, 7, 5, 7, 3, 5, 3, 1, 3, 7, 6, 3, 6, 2};

// +1 or -1 per axis of box corner c: bit 2 for x, bit 1 for y, bit 0 for z.
float CornerSign(int c, int bit) { return (c & bit) != 0 ? 1.0f : -1.0f; }

}  // namespace

// h holds half sizes along the matrix's axes. The corners are placed by the matrix here: corner 5
// (binary 101) lies at +x, -y, +z. The vertex order must stay in step with kBoxIndices.
void DrawBox(const Matrix4& m, const Vector4& h, uint32_t color) {
    MatrixFrame f(m);
    PrimitiveBatch* batch = CurrentRenderScene->BeginColorBatch(DefaultFlatMaterial, 8, 36, kPrimitiveIndexedTriangles);
    for (int c = 0; c < 8; ++c) {
        Vector4 p = Add3(f.t, Scale3(f.x, CornerSign(c, 4) * h.x));
        p = Add3(p, Scale3(f.y, CornerSign(c, 2) * h.y));
        p = Add3(p, Scale3(f.z, CornerSign(c, 1) * h.z));
        AddColorVertex(batch, p, color);
    }
    batch->AppendIndices(kBoxIndices, 36);
    CurrentRenderScene->EndBatch(batch);
}

void DrawSolidBox(const Matrix4& m, const Vector4& h, Material* material) {
    // v follows the z bit, and u changes at each step round the z axis. The four faces round that
    // axis span 0 to 1 both ways, while each z face has a single v.
    static const float uvs[8][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
    // About 1 / sqrt(3), which gives the diagonal corner normals unit length. Each corner is
    // shared by three faces, so it has one normal between them.
    const float k = 0.57735002f;
    PrimitiveBatch* batch = PrimitiveBatch::CreateLit(8, 36, kPrimitiveIndexedTriangles);
    for (int c = 0; c < 8; ++c) {
        float sx = CornerSign(c, 4), sy = CornerSign(c, 2), sz = CornerSign(c, 1);
        // Position, normal and texture coordinates: 8 floats, the 32 bytes copied below. The
        // position stays local because Submit is given the matrix.
        const float vertex[8] = {sx * h.x, sy * h.y, sz * h.z, sx * k, sy * k, sz * k, uvs[c][0], uvs[c][1]};
        std::memcpy(batch->vertices + c * 32, vertex, 32);
    }
    // The vertices were copied straight into the array, so they are counted by hand.
    batch->vertexCount = 8;
    batch->AppendIndices(kBoxIndices, 36);
    CurrentRenderScene->Submit(batch, material, m, nullptr);
    batch->Release();
}

void DrawCone(const Vector4& base, const Vector4& apex, float r, uint32_t color, Material* material) {
    // Must be the count AppendCone works out for the same radius, since the batch is sized from
    // it: r = 1 gives 12 segments, so 13 vertices and 36 indices.
    int n = CircleSegmentCount(r);
    PrimitiveBatch* batch = CurrentRenderScene->BeginColorBatch(material != nullptr ? material : DefaultFlatMaterial,
                                                                n + 1, 3 * n, kPrimitiveIndexedTriangles);
    AppendCone(batch, base, apex, r, color);
    CurrentRenderScene->EndBatch(batch);
}

// The tip is at the matrix's origin and the base lies length away along the axis, so the cone
// opens outwards. An axis other than 0 or 1 means z.
void DrawAxisCone(const Matrix4& m, int axis, float length, float r, uint32_t color) {
    MatrixFrame f(m);
    const Vector4& direction = axis == 0 ? f.x : axis == 1 ? f.y : f.z;
    DrawCone(Add3(f.t, Scale3(direction, length)), f.t, r, color, DefaultFlatMaterial);
}

// Takes two batches because the shaft is a line and the head is made of triangles. An arrow of
// almost no length returns before the division by it.
void DrawArrow(const Vector4& from, const Vector4& to, uint32_t color, Material* material) {
    if (material == nullptr) material = DefaultFlatMaterial;
    float length = Distance3(to, from);
    if (NearlyZero(length)) return;
    Vector4 e = Scale3(Sub3(to, from), 1.0f / length);
    PrimitiveBatch* line = CurrentRenderScene->BeginColorBatch(material, 2, 0, kPrimitiveLines);
    AddColorVertex(line, from, color);
    AddColorVertex(line, to, color);
    CurrentRenderScene->EndBatch(line);

    // The head is a fifth of the length and its radius a tenth: an arrow 10 long gets a cone from
    // 8 to 10 with radius 1. The line runs on to the tip inside it.
    float head = 0.2f * length;
    float r = 0.5f * head;
    int n = CircleSegmentCount(r);
    PrimitiveBatch* cone = CurrentRenderScene->BeginColorBatch(material, n + 1, 3 * n, kPrimitiveIndexedTriangles);
    AppendCone(cone, Add3(from, Scale3(e, length - head)), Add3(from, Scale3(e, length)), r, color);
    CurrentRenderScene->EndBatch(cone);
}

// Two poles and 5 rings of 8 points make the 42 vertices. Dividing the sweep by 7 puts a ring
// point on both its start and its end.
void DrawSphereSegment(const Matrix4& m, float start, float end, float r, uint32_t color) {
    MatrixFrame f(m);
    float step = NormalizeSweep(start, end) / 7;
    PrimitiveBatch* batch =
        CurrentRenderScene->BeginColorBatch(DefaultFlatMaterial, 42, 282, kPrimitiveIndexedTriangles);
    AddColorVertex(batch, Add3(f.t, Scale3(f.z, r)), color);
    AddColorVertex(batch, Sub3(f.t, Scale3(f.z, r)), color);
    for (int i = 1; i <= 5; ++i) {
        // The rings lie 30 degrees apart, from 30 to 150 degrees off the z axis; i = 3 is the
        // equator with the full radius.
        float phi = i * kPi / 6;
        Vector4 ringCenter = Add3(f.t, Scale3(f.z, r * std::cos(phi)));
        for (int k = 0; k < 8; ++k)
            AddColorVertex(batch, CirclePoint(ringCenter, f.x, f.y, r * std::sin(phi), start + k * step), color);
    }
    // Vertices 0 and 1 are the poles, so ring 1 starts at 2 and ring(5, 7) is 41, the last vertex.
    auto ring = [](int i, int k) { return 2 + 8 * (i - 1) + k; };
    for (int k = 0; k < 8; ++k) {
        // Joins the last column to the first. After a full turn the two coincide and the joining
        // triangles have no area; after a shorter sweep they close the open side.
        int next = (k + 1) % 8;
        AddTriangle(batch, 0, ring(1, k), ring(1, next));
        AddTriangle(batch, 1, ring(5, next), ring(5, k));
    }
    for (int i = 1; i <= 4; ++i) {
        for (int k = 0; k < 8; ++k) {
            int next = (k + 1) % 8;
            AddTriangle(batch, ring(i, k), ring(i, next), ring(i + 1, k));
            AddTriangle(batch, ring(i, next), ring(i + 1, next), ring(i + 1, k));
        }
    }
    CurrentRenderScene->EndBatch(batch);
}

void DrawSphere(const Vector4& center, float r, uint32_t color) {
    Matrix4 m = Matrix4::Identity;
    m.m[12] = center.x;
    m.m[13] = center.y;
    m.m[14] = center.z;
    // NormalizeSweep turns 0 to kTwoPi into a full turn, not into 0.
    DrawSphereSegment(m, 0.0f, kTwoPi, r, color);
}

// e.x and e.y are the radii along the x and y axes, so the section can be an ellipse; e.z is the
// full height, centred on the origin: 4 reaches from -2 to 2. Only the wall is drawn, without end
// caps.
void DrawCylinderSegment(const Matrix4& m, float start, float end, const Vector4& e, uint32_t color) {
    MatrixFrame f(m);
    float step = NormalizeSweep(start, end) / 9;
    PrimitiveBatch* batch =
        CurrentRenderScene->BeginColorBatch(DefaultFlatMaterial, 20, 60, kPrimitiveIndexedTriangles);
    Vector4 down = Scale3(f.z, -e.z / 2);
    for (int i = 0; i <= 9; ++i) {
        float theta = start + i * step;
        Vector4 bottom =
            Add3(Add3(f.t, down), Add3(Scale3(f.x, e.x * std::cos(theta)), Scale3(f.y, e.y * std::sin(theta))));
        AddColorVertex(batch, bottom, color);
        AddColorVertex(batch, Add3(bottom, Scale3(f.z, e.z)), color);
    }
    // Nine steps give ten columns, and the tenth quad joins column 9 to column 0 (b0 = 18, b1 =
    // 0). It has no width after a full turn and is a flat wall across the opening after a shorter
    // sweep.
    for (int i = 1; i <= 10; ++i) {
        int b0 = 2 * (i - 1);
        int b1 = 2 * (i % 10);
        AddTriangle(batch, b0, b0 + 1, b1);
        AddTriangle(batch, b0 + 1, b1 + 1, b1);
    }
    CurrentRenderScene->EndBatch(batch);
}

void DrawCylinder(const Matrix4& m, const Vector4& e, uint32_t color) {
    DrawCylinderSegment(m, 0.0f, kTwoPi, e, color);
}
