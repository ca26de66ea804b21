#include "engine/render/Quad.h"

#include <cmath>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureHandle.h"

namespace {

constexpr int kStride = 24;

// The rectangle's edges in the order the vertices take them.
struct QuadEdges {
    float x0, x1;
    float low, high;  // towards the projection's bottom, towards its top
    bool swapped;     // y + height is the low edge: the triangles swap their turn
};

QuadEdges EdgesOf(const float rect[4]) {
    const Projection& projection = CurrentRenderScene->projection;
    // The edges swap so that v = 0 stays towards the projection's bottom;
    // the triangles swap their turn with them, so that the quad keeps the
    // winding it has in the plane and faces the camera (and a culling
    // material) in the screens' y-down projection too.
    const bool swapped = !(projection.top > projection.bottom);
    const float y0 = rect[1];
    const float y1 = rect[1] + rect[3];
    return {rect[0], rect[0] + rect[2], swapped ? y1 : y0, swapped ? y0 : y1, swapped};
}

void WriteVertex(uint8_t* out, const Matrix4& m, float px, float py, uint32_t color, float u, float v) {
    const float position[3] = {m.m[0] * px + m.m[4] * py + m.m[12], m.m[1] * px + m.m[5] * py + m.m[13],
                               m.m[2] * px + m.m[6] * py + m.m[14]};
    const float uv[2] = {u, v};
    std::memcpy(out, position, 12);
    std::memcpy(out + 12, &color, 4);
    std::memcpy(out + 16, uv, 8);
}

// The four vertices of a quad, 96 bytes at out.
void WriteQuadVertices(uint8_t* out, const Matrix4& matrix, const QuadEdges& e, Material* material,
                       const uint32_t colors[4]) {
    float scale[4] = {1, 1, 0, 0};
    if (material->textureCount > 0 && material->textures[0].texture != nullptr) {
        material->textures[0].texture->GetUvScale(scale);
    }
    WriteVertex(out, matrix, e.x0, e.low, colors[0], 0, 0);
    WriteVertex(out + kStride, matrix, e.x1, e.low, colors[1], scale[0], 0);
    WriteVertex(out + 2 * kStride, matrix, e.x0, e.high, colors[2], 0, scale[1]);
    WriteVertex(out + 3 * kStride, matrix, e.x1, e.high, colors[3], scale[0], scale[1]);
}

}  // namespace

void AppendQuad(PrimitiveBatch* batch, const Matrix4& matrix, const float rect[4], Material* material,
                const uint32_t colors[4]) {
    const QuadEdges edges = EdgesOf(rect);
    const int n = batch->vertexCount;
    WriteQuadVertices(batch->vertices + static_cast<size_t>(n) * kStride, matrix, edges, material, colors);
    batch->vertexCount = n + 4;
    static const uint16_t kIndices[6] = {0, 1, 2, 1, 3, 2};
    static const uint16_t kSwappedIndices[6] = {0, 2, 1, 1, 2, 3};
    batch->AppendIndicesOffset(edges.swapped ? kSwappedIndices : kIndices, 6, static_cast<uint16_t>(n));
}

void DrawQuadCornerColors(const Matrix4& matrix, const float rect[4], Material* material, const uint32_t colors[4]) {
    // Into the batch of the quads before it when they share material and
    // state: the matrix is applied here, so a run of quads is one draw.
    const QuadEdges edges = EdgesOf(rect);
    uint8_t* out = CurrentRenderScene->AddQuad(material, edges.swapped);
    if (out != nullptr) WriteQuadVertices(out, matrix, edges, material, colors);
}

void DrawQuad(const Matrix4& matrix, const float rect[4], Material* material, uint32_t color) {
    const uint32_t colors[4] = {color, color, color, color};
    DrawQuadCornerColors(matrix, rect, material, colors);
}

void DrawCenteredQuad(const Matrix4& matrix, const float halfSize[2], Material* material, uint32_t color) {
    const float rect[4] = {-halfSize[0], -halfSize[1], 2 * halfSize[0], 2 * halfSize[1]};
    DrawQuad(matrix, rect, material, color);
}

void DrawThickLine(const float from[2], const float to[2], float thickness, uint32_t color) {
    float dx = to[0] - from[0];
    float dy = to[1] - from[1];
    float length = std::sqrt(dx * dx + dy * dy);
    // No direction to draw along (and a division by zero below).
    if (!(length > 0.0f)) return;
    float ux = dx / length;
    float uy = dy / length;
    Matrix4 matrix(ux, uy, 0, 0, -uy, ux, 0, 0, 0, 0, 1, 0, (from[0] + to[0]) / 2, (from[1] + to[1]) / 2, 0, 1);
    const float rect[4] = {-length, -thickness, 2 * length, 2 * thickness};
    DrawQuad(matrix, rect, DefaultFlatMaterial, color);
}
