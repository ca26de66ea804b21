// The immediate-mode primitives: the batch each shape queues, with its
// vertex and index counts and primitive type, the shapes that draw nothing,
// and ribbons that end whatever their step.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "engine/math/Matrix4.h"
#include "engine/math/Spline.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

class PrimitivesTest : public DemoDataTest {};

// One row of the table below: a call to make and what the last batch it queues must then hold. The
// functions keep references to the test's locals and draw into the begun scene, so they are run
// between its Begin and End.
struct Shape {
    const char* name;
    std::function<void()> draw;
    int vertices;  // of the last batch queued; -1: nothing queued
    int indices;
    int type;
};

// Points lie evenly along x at z = 5, and each tangent is the step from one point to the next. Two
// points over length 10 give x = 0 and 10 with tangents of 10. A single point would divide by
// zero, so it gets x = 0 and a zero tangent instead.
Spline StraightSpline(int points, float length) {
    Spline spline;
    for (int i = 0; i < points; ++i) {
        float x = points > 1 ? length * i / (points - 1) : 0.0f;
        spline.points.Append(Vector4(x, 0, 5, 0));
        spline.tangents.Append(Vector4(points > 1 ? length / (points - 1) : 0.0f, 0, 0, 0));
    }
    return spline;
}

// A vertex of a colour batch takes 16 bytes: 12 of position, then the packed colour, so vertex 3
// has its colour at byte 60. Copying the bytes avoids reading the buffer through an integer
// pointer.
uint32_t ColorOf(const PrimitiveBatch* batch, int v) {
    uint32_t color;
    std::memcpy(&color, batch->vertices + v * 16 + 12, 4);
    return color;
}

}  // namespace

TEST_F(PrimitivesTest, ShapesQueueTheirBatches) {
    std::string dir = m_temp.Path();
    ExpectCleanGLRun(RunWithGL([&] {
        StartRenderer(dir, false);
        RenderBeginFrame();
        RenderScene scene;
        scene.projection.SetPerspective(kPi / 3, 1.0f, 0.5f, 50.0f);
        scene.Begin(Matrix4::Identity);
        Matrix4 m = Matrix4::Identity;
        // Puts the shapes placed by matrix at z = 5, the depth of point a, between the near plane
        // at 0.5 and the far one at 50.
        m.m[14] = 5;
        const Vector4 a(0, 0, 5, 0);
        const Vector4 b(0, 2, 5, 0);
        const Spline one = StraightSpline(1, 0);
        const Spline straight = StraightSpline(2, 10);
        // Three indices make a triangle, so the disc's 30 are 10 triangles. An open fan of 10
        // needs 12 vertices, as in the sector; the closed disc needs 11, because its last triangle
        // can return to the first rim vertex. Line strips have no indices, and the outline's fifth
        // vertex closes the rectangle.
        const Shape shapes[] = {
            {"disc", [&] { DrawDisc(a, 1, kWhite); }, 11, 30, kPrimitiveIndexedTriangles},
            {"circle", [&] { DrawCircle(a, 1, kWhite); }, 11, 0, kPrimitiveLineStrip},
            {"sector", [&] { DrawSector(m, 0, kPi, 1, kWhite); }, 12, 30, kPrimitiveIndexedTriangles},
            {"rect", [&] { DrawRect(m, 0, 0, 1, 2, kWhite); }, 4, 6, kPrimitiveIndexedTriangles},
            {"rect outline", [&] { DrawRectOutline(m, 0, 0, 1, 2, kWhite); }, 5, 0, kPrimitiveLineStrip},
            {"flat arrow", [&] { DrawFlatArrow(a, b, 0.5f, kWhite); }, 7, 9, kPrimitiveIndexedTriangles},
            {"axes", [&] { DrawAxes(m, 1); }, 6, 0, kPrimitiveLines},
            {"box", [&] { DrawBox(m, Vector4(1, 2, 3, 0), kWhite); }, 8, 36, kPrimitiveIndexedTriangles},
            {"cone r 0.5", [&] { DrawCone(a, b, 0.5f, kWhite, nullptr); }, 9, 24, kPrimitiveIndexedTriangles},
            {"cone r 2", [&] { DrawCone(a, b, 2, kWhite, nullptr); }, 26, 75, kPrimitiveIndexedTriangles},
            {"axis cone", [&] { DrawAxisCone(m, 1, 2, 10, kWhite); }, 51, 150, kPrimitiveIndexedTriangles},
            // The head of a line of length 10: radius 1, 12 segments.
            {"arrow", [&] { DrawArrow(a, Vector4(0, 10, 5, 0), kWhite, nullptr); }, 13, 36, kPrimitiveIndexedTriangles},
            {"sphere", [&] { DrawSphere(a, 1, kWhite); }, 42, 240, kPrimitiveIndexedTriangles},
            {"sphere wedge", [&] { DrawSphereSegment(m, 0, kPi, 1, kWhite); }, 42, 240, kPrimitiveIndexedTriangles},
            {"cylinder", [&] { DrawCylinder(m, Vector4(1, 1, 2, 0), kWhite); }, 20, 60, kPrimitiveIndexedTriangles},
            {"ring",
             [&] {
                 PrimitiveBatch* batch = scene.BeginColorBatch(DefaultFlatMaterial, 50, 150, 2);
                 AppendRing(batch, a, Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), 1, 2, kWhite, 0);
                 scene.EndBatch(batch);
             },
             50, 150, kPrimitiveIndexedTriangles},
            {"sector of arc count",
             [&] {
                 // Room for a fan of 12 triangles: 36 indices and 12 + 2 vertices. The table
                 // expects the same counts, so the append must fill the batch exactly.
                 PrimitiveBatch* batch = scene.BeginColorBatch(DefaultFlatMaterial, 14, 36, 2);
                 AppendSector(batch, a, Vector4(1, 0, 0, 0), Vector4(0, 1, 0, 0), 0, kPi, 2, kWhite, 1);
                 scene.EndBatch(batch);
             },
             14, 36, kPrimitiveIndexedTriangles},
            // A station about every unit of length and one on the last point.
            {"ribbon", [&] { DrawCurveRibbon(straight, 1, 0.25f, kWhite); }, 22, 60, kPrimitiveIndexedTriangles},
            {"ribbon of one point", [&] { DrawCurveRibbon(one, 1, 0.25f, kWhite); }, -1, 0, 0},
            {"ribbon of step 0", [&] { DrawCurveRibbon(straight, 0, 0.25f, kWhite); }, -1, 0, 0},
            {"ribbon of step -1", [&] { DrawCurveRibbon(straight, -1, 0.25f, kWhite); }, -1, 0, 0},
            {"cone of one point", [&] { DrawCone(a, a, 1, kWhite, nullptr); }, -1, 0, 0},
            {"arrow of one point", [&] { DrawArrow(a, a, kWhite, nullptr); }, -1, 0, 0},
            {"flat arrow along the view", [&] { DrawFlatArrow(a, Vector4(0, 0, 7, 0), 1, kWhite); }, -1, 0, 0},
        };
        RenderQueue& queue = scene.blendedQueue;
        for (const Shape& shape : shapes) {
            // All shapes go into one scene and its queue keeps growing, so each is judged by the
            // change in the count, not by the count itself.
            int before = queue.entries.Num();
            shape.draw();
            int after = queue.entries.Num();
            if (shape.vertices < 0) {
                if (after != before) std::printf("FAIL %s queued a batch\n", shape.name);
                continue;
            }
            // Without this check the line below would read the batch of an earlier shape, or index
            // -1 if the queue were still empty.
            if (after <= before) {
                std::printf("FAIL %s queued nothing\n", shape.name);
                continue;
            }
            // A shape may queue more than one batch. The last one is compared, which for the arrow
            // is its head.
            const PrimitiveBatch* batch = queue.entries[after - 1].geometry;
            if (batch->vertexCount != shape.vertices || batch->indexCount != shape.indices ||
                batch->primitiveType != shape.type)
                std::printf("FAIL %s: %d vertices, %d indices, type %d\n", shape.name, batch->vertexCount,
                            batch->indexCount, batch->primitiveType);
        }

        // The sphere's batch has room for 282 indices; the axes are red, green, blue.
        DrawSphere(a, 1, kWhite);
        // Capacity is not the count: the table above expects 240 indices in use, which leaves 42
        // of these spare.
        GL_CHECK_EQ(queue.entries[queue.entries.Num() - 1].geometry->indexCapacity, 282);
        DrawAxes(m, 1);
        const PrimitiveBatch* axes = queue.entries[queue.entries.Num() - 1].geometry;
        // The six vertices are three lines of two, so vertices 0, 3 and 5 sample one line each.
        // Red sits in the lowest byte of the packed colour and alpha in the highest.
        GL_CHECK_EQ(ColorOf(axes, 0), 0xFF0000FFu);
        GL_CHECK_EQ(ColorOf(axes, 3), 0xFF00FF00u);
        GL_CHECK_EQ(ColorOf(axes, 5), 0xFFFF0000u);
        // The ribbon's last station lies on the last point.
        DrawCurveRibbon(straight, 1, 0.25f, kWhite);
        const PrimitiveBatch* ribbon = queue.entries[queue.entries.Num() - 1].geometry;
        float last[3];
        // With 22 vertices the last one starts at byte 336. Two vertices a station make 11
        // stations, at x = 0 to 10, and the 12 bytes copied are the position without the colour.
        std::memcpy(last, ribbon->vertices + (ribbon->vertexCount - 1) * 16, 12);
        GL_CHECK(std::abs(last[0] - 10.0f) < 1e-4f);

        // The lit box goes with its own material to the opaque queue.
        Material* solid = Material::CreateForShader(FlatShader, 0);
        DrawSolidBox(m, Vector4(1, 1, 1, 0), solid);
        // The shapes before this one went to the blended queue, so the lit box must be the sole
        // opaque entry and can be read at index 0.
        GL_CHECK_EQ(scene.opaqueQueue.entries.Num(), 1);
        const PrimitiveBatch* box = scene.opaqueQueue.entries[0].geometry;
        GL_CHECK_EQ(box->kind, kBatchLit);
        GL_CHECK_EQ(box->vertexCount, 8);
        GL_CHECK_EQ(box->indexCount, 36);
        scene.End();
        RenderEndFrame();
        // The queued box draws with this material, so the test keeps its reference until the scene
        // and the frame have ended.
        solid->Release();
        StopRenderer();
    }));
}
