#pragma once
// The GL vertex buffer: one buffer object with static-draw contents.

#include <GL/gl.h>

#include "engine/render/VertexBuffer.h"

class GLVertexBuffer : public VertexBuffer {
public:
    // Uploads vertexCount × the declaration's stride bytes of data and makes
    // the buffer the device's pending vertex buffer (GL_ARRAY_BUFFER is bound
    // to it). Takes over the caller's reference on declaration. One reference
    // for the caller.
    static GLVertexBuffer* Create(const void* data, int vertexCount, VertexDeclaration* declaration, uint32_t flags);

    // Unmaps the buffer when it is still locked, then deletes the GL buffer.
    ~GLVertexBuffer() override;

    void* Lock(int access) override;
    void Unlock() override;

    GLuint bufferName;  // 0 when none

private:
    GLVertexBuffer() : bufferName(0) {}
};
