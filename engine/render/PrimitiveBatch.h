#pragma once
// The drawables of the draw queues: reference-counted geometry with a vertex
// declaration, a vertex count, a primitive type and a draw operation.
//
// ColorBatch, TexturedBatch and LitBatch hold vertices and 16-bit indices in
// system memory, written by the caller every frame and drawn from client
// memory. While a render frame pool is set they are carved from it, with
// the keep flag set: their last release runs the destructor and frees
// nothing, and the memory comes back when the pool is reset. A pool batch
// must not outlive the frame after the one it was made in. BufferGeometry
// draws a vertex buffer, with an optional index buffer. Main thread only.

#include <cstddef>
#include <cstdint>
#include <new>

#include "engine/core/RefCounted.h"
#include "engine/math/Vector4.h"

class IndexBuffer;
struct Matrix4;
class VertexBuffer;
class VertexDeclaration;

// Batch kinds.
constexpr int kBatchColor = 1;     // 16-byte vertices: position, colour bytes
constexpr int kBatchTextured = 2;  // 24-byte vertices: position, colour bytes, uv
constexpr int kBatchLit = 3;       // 32-byte vertices: position, normal, uv
constexpr int kBatchBuffer = 4;    // a vertex buffer

// Primitive types.
constexpr int kPrimitiveTrianglesUncounted = 0;
constexpr int kPrimitiveTriangles = 1;
constexpr int kPrimitiveIndexedTriangles = 2;
constexpr int kPrimitiveLineStrip = 3;
constexpr int kPrimitiveLines = 4;
constexpr int kPrimitiveTriangleFan = 5;
constexpr int kPrimitiveTriangleStrip = 6;

class PrimitiveBatch : public RefCounted {
public:
    // Batches with room for vertexCapacity vertices and indexCapacity
    // indices, counts 0, and a new reference on the kind's standard
    // declaration (which must exist). From the frame pool when one is set,
    // else from the heap. One reference for the caller.
    static PrimitiveBatch* CreateColor(int vertexCapacity, int indexCapacity, int primitiveType);
    static PrimitiveBatch* CreateTextured(int vertexCapacity, int indexCapacity, int primitiveType);
    static PrimitiveBatch* CreateLit(int vertexCapacity, int indexCapacity, int primitiveType);

    // Frees the points and the index array unless the keep flag is set;
    // releases the index buffer and the declaration.
    ~PrimitiveBatch() override;

    // Hands the vertex source to the render device, applies the device's
    // state, draws and counts the draw in the current render statistics.
    virtual void Draw() = 0;

    // Copies count indices after the written ones. Capacities are not
    // checked: writers stay within them.
    void AppendIndices(const uint16_t* indices, int count);
    // The same with base added to each index (16-bit arithmetic).
    void AppendIndicesOffset(const uint16_t* indices, int count, uint16_t base);
    // Index, vertex and point counts back to 0.
    void Reset();
    // Replaces the points with count packed 3-float points (x, y, z; w 0),
    // from the pool for a pool batch.
    void SetPoints(const float* points, int count);
    // Vertex bytes of the client kinds: 16, 24 or 32; 0 for a buffer.
    int VertexStride() const;

    IndexBuffer* indexBuffer;  // BufferGeometry only; owned reference
    uint16_t* indexData;       // null when the index capacity is 0
    int indexCount;
    int indexCapacity;
    VertexDeclaration* declaration;  // owned reference
    int vertexCount;
    int vertexCapacity;
    Vector4* points;
    int pointCount;
    int pointCapacity;
    int kind;
    int primitiveType;
    uint8_t* vertices;           // client kinds
    VertexBuffer* vertexBuffer;  // BufferGeometry; owned reference

protected:
    PrimitiveBatch(int kind, int primitiveType, VertexDeclaration* declaration);

    // A batch object in the frame pool (keep flag set) or on the heap.
    template <typename T, typename... Args>
    static T* Construct(bool fromPool, Args... args) {
        if (!fromPool) return new T(args...);
        T* batch = new (AllocFromFramePool(sizeof(T), alignof(T))) T(args...);
        batch->keep = 1;
        return batch;
    }
    // size bytes of the current frame pool, aligned to at least 16.
    static void* AllocFromFramePool(size_t size, size_t alignment);
    // Arrays of a batch: from the frame pool for a pool batch, else new[].
    void* AllocArray(size_t bytes) const;
    void FreeArray(void* array) const;
    // The vertex and index arrays of a client kind.
    void AllocateClientArrays(int vertexCapacity, int indexCapacity);

    // Client kinds: vertices and indices to the device, then the common draw.
    void DrawClientVertices(bool texCoordScale);
    // The device's state, the GL draw and the statistics, once the sources
    // are on the device.
    void DrawPrimitives();
};

class ColorBatch : public PrimitiveBatch {
public:
    ~ColorBatch() override;
    void Draw() override;

private:
    friend class PrimitiveBatch;
    ColorBatch(int primitiveType, VertexDeclaration* declaration);
};

class TexturedBatch : public PrimitiveBatch {
public:
    ~TexturedBatch() override;
    void Draw() override;

protected:
    friend class PrimitiveBatch;
    TexturedBatch(int primitiveType, VertexDeclaration* declaration);
};

class LitBatch : public PrimitiveBatch {
public:
    ~LitBatch() override;
    void Draw() override;
    // Appends count 32-byte vertices: positions transformed by matrix,
    // normals by its 3 × 3 part (not renormalised), uvs copied.
    void AppendTransformed(const void* vertices, int count, const Matrix4& matrix);

private:
    friend class PrimitiveBatch;
    LitBatch(int primitiveType, VertexDeclaration* declaration);
};

// Primitives counted for the statistics by a draw of vertexCount vertices
// or indexCount indices of a primitive type.
int CountPrimitives(int primitiveType, int vertexCount, int indexCount);
