/*
 * Builds vertex and index batches in system memory and submits them to the graphics backend. A
 * factory constructs the batch and then gives it its arrays, callers append vertices and indices
 * at the running counts, and Draw hands the arrays to the current render device before the shared
 * draw call. The keep flag ties the parts together: it decides whether an array comes from the
 * frame pool or the heap, and whether releasing it does anything. Appending advances the counts
 * without comparing them to the capacities.
 */
#include "engine/render/PrimitiveBatch.h"

#include <cassert>
#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/VertexDataType.h"
#include "engine/render/VertexDeclaration.h"

namespace {

constexpr size_t kPoolAlignment = 16;

// Accepts null, so optional references such as the index buffer need no test at the call.
template <typename T>
void ReleaseAndClear(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

bool FramePoolIsSet() { return GetRenderFramePool() != nullptr; }

}  // namespace

// For indexed triangles the index count decides and vertexCount is ignored: 4 vertices with 6
// indices give 2 triangles. A strip or fan of 4 vertices also gives 2. Lines and the uncounted
// type give 0.
int CountPrimitives(int primitiveType, int vertexCount, int indexCount) {
    switch (primitiveType) {
        case kPrimitiveTriangles:
            return vertexCount / 3;
        case kPrimitiveIndexedTriangles:
            return indexCount / 3;
        case kPrimitiveTriangleFan:
        case kPrimitiveTriangleStrip:
            // Fewer than three vertices make no triangle, not a negative count.
            return vertexCount > 2 ? vertexCount - 2 : 0;
        default:
            return 0;
    }
}

// Uses the pool that is current at the call and does not test it for null, so one must be set.
void* PrimitiveBatch::AllocFromFramePool(size_t size, size_t alignment) {
    if (alignment < kPoolAlignment) alignment = kPoolAlignment;
    return GetRenderFramePool()->Allocate(static_cast<uint32_t>(size), static_cast<uint32_t>(alignment));
}

void* PrimitiveBatch::AllocArray(size_t bytes) const {
    if (keep != 0) return AllocFromFramePool(bytes, kPoolAlignment);
    return new uint8_t[bytes];
}

// Depends on the same flag as AllocArray, so keep must not change between allocating an array and
// freeing it. Raw bytes are released and no element destructors run.
void PrimitiveBatch::FreeArray(void* array) const {
    if (keep == 0) delete[] static_cast<uint8_t*>(array);
}

PrimitiveBatch::PrimitiveBatch(int kind_, int primitiveType_, VertexDeclaration* declaration_)
    : indexBuffer(nullptr),
      indexData(nullptr),
      indexCount(0),
      indexCapacity(0),
      declaration(declaration_),
      vertexCount(0),
      vertexCapacity(0),
      points(nullptr),
      pointCount(0),
      pointCapacity(0),
      kind(kind_),
      primitiveType(primitiveType_),
      vertices(nullptr),
      vertexBuffer(nullptr) {
    assert(declaration != nullptr);
    // Balanced by the release in the destructor.
    declaration->AddRef();
}

// The vertex array is not freed here; the client batch classes free it in their own destructors,
// which run before this one.
PrimitiveBatch::~PrimitiveBatch() {
    FreeArray(points);
    FreeArray(indexData);
    ReleaseAndClear(indexBuffer);
    ReleaseAndClear(declaration);
}

// Separate from the constructor because Construct sets keep after the constructor has returned.
// Allocating earlier would take heap memory that a pool batch then never frees.
void PrimitiveBatch::AllocateClientArrays(int vertexCapacity_, int indexCapacity_) {
    indexCapacity = indexCapacity_;
    vertexCapacity = vertexCapacity_;
    if (indexCapacity > 0) indexData = static_cast<uint16_t*>(AllocArray(sizeof(uint16_t) * indexCapacity));
    vertices = static_cast<uint8_t*>(AllocArray(static_cast<size_t>(VertexStride()) * vertexCapacity));
}

PrimitiveBatch* PrimitiveBatch::CreateColor(int vertexCapacity, int indexCapacity, int primitiveType) {
    PrimitiveBatch* batch = Construct<ColorBatch>(FramePoolIsSet(), primitiveType, PositionColorDeclaration);
    batch->AllocateClientArrays(vertexCapacity, indexCapacity);
    return batch;
}

PrimitiveBatch* PrimitiveBatch::CreateTextured(int vertexCapacity, int indexCapacity, int primitiveType) {
    PrimitiveBatch* batch = Construct<TexturedBatch>(FramePoolIsSet(), primitiveType, PositionColorUvDeclaration);
    batch->AllocateClientArrays(vertexCapacity, indexCapacity);
    return batch;
}

PrimitiveBatch* PrimitiveBatch::CreateLit(int vertexCapacity, int indexCapacity, int primitiveType) {
    PrimitiveBatch* batch = Construct<LitBatch>(FramePoolIsSet(), primitiveType, PositionNormalUvDeclaration);
    batch->AllocateClientArrays(vertexCapacity, indexCapacity);
    return batch;
}

// The appending code writes with these sizes as literals, 32 in AppendTransformed for instance, so
// a layout change must be made in both places.
int PrimitiveBatch::VertexStride() const {
    switch (kind) {
        case kBatchColor:
            return 16;
        case kBatchTextured:
            return 24;
        case kBatchLit:
            return 32;
        default:
            return 0;
    }
}

void PrimitiveBatch::AppendIndices(const uint16_t* indices, int count) {
    std::memcpy(indexData + indexCount, indices, sizeof(uint16_t) * count);
    indexCount += count;
}

// Rebases a shape's own indices onto vertices already in the batch: 0, 1, 2 with base 4 become 4,
// 5, 6. Sums past 65535 wrap around.
void PrimitiveBatch::AppendIndicesOffset(const uint16_t* indices, int count, uint16_t base) {
    for (int i = 0; i < count; ++i) indexData[indexCount + i] = static_cast<uint16_t>(indices[i] + base);
    indexCount += count;
}

// Arrays and capacities stay, so the batch can be refilled without allocating.
void PrimitiveBatch::Reset() {
    indexCount = 0;
    vertexCount = 0;
    pointCount = 0;
}

void PrimitiveBatch::SetPoints(const float* source, int count) {
    // The old points go before source is read, so source must not point into them. A pool batch's
    // old array stays in the pool until that is reset.
    FreeArray(points);
    points = static_cast<Vector4*>(AllocArray(sizeof(Vector4) * count));
    for (int i = 0; i < count; ++i) new (&points[i]) Vector4(source[3 * i], source[3 * i + 1], source[3 * i + 2], 0.0f);
    pointCount = count;
    pointCapacity = count;
}

void PrimitiveBatch::DrawClientVertices(bool texCoordScale) {
    RenderDevice* device = CurrentRenderDevice;
    device->SetVertexDeclaration(declaration);
    // The size is in bytes and covers the vertices written, not the capacity: 4 textured vertices
    // give 96.
    device->SetClientVertices(vertices, vertexCount * VertexStride());
    device->SetClientIndices(indexData);
    device->SetPositionScale(1.0f);
    // Colour vertices have no uv, so ColorBatch passes false.
    if (texCoordScale) device->SetTexCoordScale(0, 1.0f);
    DrawPrimitives();
}

void PrimitiveBatch::DrawPrimitives() {
    RenderBackend& backend = CurrentRenderBackend();
    backend.ApplyState();
    // An index buffer takes precedence over the client array, and its count also feeds the
    // triangle statistics.
    int indices = indexBuffer != nullptr ? indexBuffer->indexCount : indexCount;
    if (indexBuffer != nullptr)
        backend.DrawPrimitives(primitiveType, vertexCount, indices, IndexDataTypeSize(indexBuffer->dataType), nullptr);
    else
        backend.DrawPrimitives(primitiveType, vertexCount, indices, sizeof(uint16_t), indexData);
    // Statistics are optional; without a current object the draw has still been made.
    if (CurrentRenderStats == nullptr) return;
    CurrentRenderStats->draws += 1;
    CurrentRenderStats->vertices += vertexCount;
    CurrentRenderStats->triangles += CountPrimitives(primitiveType, vertexCount, indices);
}

ColorBatch::ColorBatch(int primitiveType_, VertexDeclaration* declaration_)
    : PrimitiveBatch(kBatchColor, primitiveType_, declaration_) {}

ColorBatch::~ColorBatch() { FreeArray(vertices); }

void ColorBatch::Draw() { DrawClientVertices(false); }

TexturedBatch::TexturedBatch(int primitiveType_, VertexDeclaration* declaration_)
    : PrimitiveBatch(kBatchTextured, primitiveType_, declaration_) {}

TexturedBatch::~TexturedBatch() { FreeArray(vertices); }

void TexturedBatch::Draw() { DrawClientVertices(true); }

LitBatch::LitBatch(int primitiveType_, VertexDeclaration* declaration_)
    : PrimitiveBatch(kBatchLit, primitiveType_, declaration_) {}

LitBatch::~LitBatch() { FreeArray(vertices); }

void LitBatch::Draw() { DrawClientVertices(true); }

// Takes the matrix as column-major, with the translation in elements 12 to 14. The caller must
// have left room for count more vertices.
void LitBatch::AppendTransformed(const void* source, int count, const Matrix4& matrix) {
    const float* m = matrix.m;
    const uint8_t* from = static_cast<const uint8_t*>(source);
    for (int i = 0; i < count; ++i, from += 32) {
        float in[8];
        // Copying through a local array lets source have any alignment.
        std::memcpy(in, from, sizeof in);
        float out[8];
        for (int r = 0; r < 3; ++r) {
            out[r] = m[r] * in[0] + m[4 + r] * in[1] + m[8 + r] * in[2] + m[12 + r];
            // Normals are directions, so the translation is left out: moving by (5, 0, 0) takes a
            // position x of 1 to 6 and leaves the normal as it was.
            out[3 + r] = m[r] * in[3] + m[4 + r] * in[4] + m[8 + r] * in[5];
        }
        out[6] = in[6];
        out[7] = in[7];
        std::memcpy(vertices + static_cast<size_t>(vertexCount) * 32, out, sizeof out);
        ++vertexCount;
    }
}
