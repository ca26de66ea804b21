/*
 * Ties a vertex buffer and an optional index buffer into one drawable batch. The three factories
 * differ only in where the object lives and whether indices are required; the constructor takes
 * the references, and Draw binds the buffers before the base class issues the primitives.
 */
#include "engine/render/BufferGeometry.h"

#include <cassert>

#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderFramePool.h"
#include "engine/render/VertexBuffer.h"

BufferGeometry* BufferGeometry::Create(VertexBuffer* vertexBuffer_, IndexBuffer* indexBuffer_, int primitiveType_) {
    assert(indexBuffer_ != nullptr);
    return new BufferGeometry(vertexBuffer_, indexBuffer_, primitiveType_);
}

BufferGeometry* BufferGeometry::CreateUnindexed(VertexBuffer* vertexBuffer_, int primitiveType_) {
    return new BufferGeometry(vertexBuffer_, nullptr, primitiveType_);
}

BufferGeometry* BufferGeometry::CreateForFrame(VertexBuffer* vertexBuffer_, IndexBuffer* indexBuffer_,
                                               int primitiveType_) {
    return Construct<BufferGeometry>(GetRenderFramePool() != nullptr, vertexBuffer_, indexBuffer_, primitiveType_);
}

BufferGeometry::BufferGeometry(VertexBuffer* vertexBuffer_, IndexBuffer* indexBuffer_, int primitiveType_)
    : PrimitiveBatch(kBatchBuffer, primitiveType_, vertexBuffer_->declaration) {
    vertexBuffer = vertexBuffer_;
    // The geometry takes its own reference, so a caller may release the buffer straight after
    // creating it.
    vertexBuffer->AddRef();
    indexBuffer = indexBuffer_;
    if (indexBuffer != nullptr) indexBuffer->AddRef();
    vertexCount = vertexBuffer->vertexCount;
}

BufferGeometry::~BufferGeometry() {
    // The member is cleared before the release, so the base destructor that runs next finds it
    // null.
    VertexBuffer* buffer = vertexBuffer;
    vertexBuffer = nullptr;
    buffer->Release();
}

void BufferGeometry::Draw() {
    vertexBuffer->Bind();
    if (indexBuffer != nullptr) indexBuffer->Bind();
    DrawPrimitives();
}
