#pragma once
// The GL index buffer: one buffer object with static-draw contents.

#include <GL/gl.h>

#include "engine/render/IndexBuffer.h"

class GLIndexBuffer : public IndexBuffer {
public:
    // Uploads count indices of dataType (1-7: 1, 2 or 4 bytes each; another
    // type is fatal "VertexBuffer: invalid data type %d") and makes the
    // buffer the device's pending index buffer. One reference for the caller.
    static GLIndexBuffer* Create(const void* data, int count, int dataType, uint32_t flags);

    // Unmaps the buffer when it is still locked, then deletes the GL buffer.
    ~GLIndexBuffer() override;

    GLuint bufferName;  // 0 when none

private:
    GLIndexBuffer() : bufferName(0) {}
};

// The GL type of indices of a data type: unsigned byte, short or int.
GLenum GLIndexType(int dataType);
