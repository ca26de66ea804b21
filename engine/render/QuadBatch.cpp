/*
 * Collects textured quads in one vertex array that is drawn with a ready-made index pattern.
 * Create makes room for one quad and points the batch at the shared pattern for its turn. AddQuad
 * then hands out the bytes for each quad and advances both counts, calling Grow when the vertices
 * are full. The caller must write those bytes before asking for another quad, because growing
 * outside the pool moves the array.
 */
#include "engine/render/QuadBatch.h"

#include <cstring>

#include "engine/render/RenderFramePool.h"
#include "engine/render/StandardDeclarations.h"

namespace {

constexpr int kQuadVertices = 4;
constexpr int kQuadIndices = 6;
constexpr int kStride = 24;
constexpr uint32_t kQuadBytes = kQuadVertices * kStride;

// The two index patterns, filled on first use; both turns of AppendQuad.
uint16_t g_quadIndices[2][QuadBatch::kMaxQuads * kQuadIndices];
bool g_quadIndicesFilled = false;

// Fills both turns on the first call. The last quad starts at 16383 * 4 = 65532, so its highest
// index is 65535, the most 16 bits hold.
uint16_t* SharedIndices(bool swapped) {
    if (!g_quadIndicesFilled) {
        static const uint16_t kTurns[2][kQuadIndices] = {{0, 1, 2, 1, 3, 2}, {0, 2, 1, 1, 2, 3}};
        for (int turn = 0; turn < 2; ++turn) {
            uint16_t* out = g_quadIndices[turn];
            for (int quad = 0; quad < QuadBatch::kMaxQuads; ++quad)
                for (int i = 0; i < kQuadIndices; ++i)
                    *out++ = static_cast<uint16_t>(quad * kQuadVertices + kTurns[turn][i]);
        }
        g_quadIndicesFilled = true;
    }
    return g_quadIndices[swapped ? 1 : 0];
}

}  // namespace

QuadBatch::QuadBatch(bool swapped)
    : TexturedBatch(kPrimitiveIndexedTriangles, PositionColorUvDeclaration), m_swapped(swapped) {}

QuadBatch* QuadBatch::Create(bool swapped) {
    QuadBatch* batch = Construct<QuadBatch>(GetRenderFramePool() != nullptr, swapped);
    batch->vertices = static_cast<uint8_t*>(batch->AllocArray(kQuadBytes));
    batch->vertexCapacity = kQuadVertices;
    batch->indexData = SharedIndices(swapped);
    // The whole pattern is there from the start, so only the vertices ever need to grow.
    batch->indexCapacity = kMaxQuads * kQuadIndices;
    return batch;
}

// The pattern is static, so the pointer is cleared before the base destructor runs.
QuadBatch::~QuadBatch() { indexData = nullptr; }

uint8_t* QuadBatch::AddQuad() {
    if (vertexCount + kQuadVertices > vertexCapacity && !Grow()) return nullptr;
    uint8_t* out = vertices + static_cast<size_t>(vertexCount) * kStride;
    vertexCount += kQuadVertices;
    indexCount += kQuadIndices;
    return out;
}

bool QuadBatch::Grow() {
    if (vertexCapacity >= kMaxQuads * kQuadVertices) return false;
    const uint32_t bytes = static_cast<uint32_t>(vertexCapacity) * kStride;
    if (keep != 0) {
        // In place, one quad at a time: the pool keeps no room that a later
        // draw of the frame could need.
        RenderFramePool* pool = GetRenderFramePool();
        if (pool == nullptr || !pool->Extend(vertices, bytes, bytes + kQuadBytes)) return false;
        vertexCapacity += kQuadVertices;
        return true;
    }
    // Doubling keeps the copying low; from 4 vertices it reaches the limit of 65536 exactly.
    int capacity = vertexCapacity * 2;
    if (capacity > kMaxQuads * kQuadVertices) capacity = kMaxQuads * kQuadVertices;
    auto* grown = static_cast<uint8_t*>(AllocArray(static_cast<size_t>(capacity) * kStride));
    std::memcpy(grown, vertices, static_cast<size_t>(vertexCount) * kStride);
    FreeArray(vertices);
    vertices = grown;
    vertexCapacity = capacity;
    return true;
}
