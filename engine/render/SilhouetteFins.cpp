// Fins along the outline of a silhouette mesh as seen from the camera.

#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/math/Vector3Ops.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"

namespace {

// 16-bit indices reach four vertices of this many edges.
constexpr int kMaxFinEdges = 16384;

// AddFinVertex stores x, y and z only, so w can stay 0.
Vector4 Point(const float p[3]) { return Vector4(p[0], p[1], p[2], 0.0f); }

// Writes one 24-byte vertex: position at 0, colour at 12, texture coordinate at 16. Capacity is
// not checked; the caller reserves four vertices per edge.
void AddFinVertex(PrimitiveBatch* batch, const Vector4& p, uint32_t color, float u, float v) {
    uint8_t* to = batch->vertices + static_cast<size_t>(batch->vertexCount) * 24;
    const float xyz[3] = {p.x, p.y, p.z};
    const float uv[2] = {u, v};
    std::memcpy(to, xyz, 12);
    std::memcpy(to + 12, &color, 4);
    std::memcpy(to + 16, uv, 8);
    ++batch->vertexCount;
}

}  // namespace

void DrawSilhouetteFins(const SilhouetteMesh& mesh, const Matrix4& world, float length, Material* material) {
    const Matrix4& camera = CurrentRenderScene->cameraMatrix;
    // Brings the camera into mesh space by dotting its offset with the world axes, which inverts a
    // rotation. The world matrix must therefore carry no scale.
    Vector4 offset(camera.m[12] - world.m[12], camera.m[13] - world.m[13], camera.m[14] - world.m[14], 0.0f);
    Vector4 eye(Dot3(offset, world.GetColumn(0)), Dot3(offset, world.GetColumn(1)), Dot3(offset, world.GetColumn(2)),
                0.0f);
    uint8_t* facing = new uint8_t[mesh.triangleCount + 1];
    for (int t = 0; t < mesh.triangleCount; ++t) {
        Vector4 first = Point(mesh.vertices[mesh.triangles[3 * t]].position);
        // Any corner serves, since all lie in the triangle's plane. An eye exactly in that plane
        // counts as facing away.
        facing[t] = Dot3(mesh.faceNormals[t], Sub3(eye, first)) > 0.0f ? 1 : 0;
    }
    // Edges beyond the limit get no fin; the last index is then at most 65535.
    int edges = mesh.edgeCount < kMaxFinEdges ? mesh.edgeCount : kMaxFinEdges;
    PrimitiveBatch* batch = PrimitiveBatch::CreateTextured(4 * edges, 6 * edges, kPrimitiveIndexedTriangles);
    for (int e = 0; e < edges; ++e) {
        const SilhouetteEdge& edge = mesh.edges[e];
        // A negative triangle index marks an open edge, which is drawn from every side. Testing it
        // first also keeps it from indexing facing.
        bool outline = edge.firstTriangle < 0 || edge.secondTriangle < 0 ||
                       facing[edge.firstTriangle] != facing[edge.secondTriangle];
        if (!outline) continue;
        const SilhouetteVertex& a = mesh.vertices[edge.a];
        const SilhouetteVertex& b = mesh.vertices[edge.b];
        int v = batch->vertexCount;
        // The fin runs from the edge, coloured 0xFF000000, to a copy pushed out along the normals,
        // coloured 0. u grows outward and v from a to b.
        AddFinVertex(batch, Point(a.position), 0xFF000000u, 0, 0);
        AddFinVertex(batch, Add3(Point(a.position), Scale3(Point(a.normal), length)), 0u, 1, 0);
        AddFinVertex(batch, Point(b.position), 0xFF000000u, 0, 1);
        AddFinVertex(batch, Add3(Point(b.position), Scale3(Point(b.normal), length)), 0u, 1, 1);
        // Two triangles sharing the diagonal 1-2. After two earlier fins v is 8, giving 8, 9, 10
        // and 9, 11, 10.
        const uint16_t quad[6] = {0, 1, 2, 1, 3, 2};
        batch->AppendIndicesOffset(quad, 6, static_cast<uint16_t>(v));
    }
    delete[] facing;
    CurrentRenderScene->Submit(batch, material, world, nullptr);
    batch->Release();
}
