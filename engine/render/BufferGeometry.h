#pragma once
// A model part's vertex buffer, with an optional index buffer, as a drawable
// of the draw queues.

#include "engine/render/PrimitiveBatch.h"

class BufferGeometry : public PrimitiveBatch {
public:
    // On the heap, with references on both buffers (indexBuffer not null)
    // and on the vertex buffer's declaration. One reference for the caller.
    static BufferGeometry* Create(VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer, int primitiveType);
    // The same without an index buffer.
    static BufferGeometry* CreateUnindexed(VertexBuffer* vertexBuffer, int primitiveType);
    // From the frame pool when one is set (keep flag set), else the heap;
    // indexBuffer may be null.
    static BufferGeometry* CreateForFrame(VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer, int primitiveType);

    // Releases the vertex buffer, then the base releases the rest.
    ~BufferGeometry() override;
    // Binds the vertex buffer and the index buffer, draws and counts.
    void Draw() override;

private:
    friend class PrimitiveBatch;
    BufferGeometry(VertexBuffer* vertexBuffer, IndexBuffer* indexBuffer, int primitiveType);
};
