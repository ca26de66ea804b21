// The GL side of vertex buffers: the buffer object, mapping and unmapping.

#include "engine/render/gl/GLVertexBuffer.h"

#include <cassert>

#include "engine/render/RenderDevice.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/GLBufferObject.h"
#include "engine/render/gl/GLEntryPoints.h"

namespace {

// Reduces the lock flags to GL's three access enums and ignores other bits. With neither flag set
// the mapping is read only, so a caller that means to write has to pass kLockWrite.
GLenum MapAccess(int access) {
    switch (access & (kLockRead | kLockWrite)) {
        case kLockWrite:
            return GL_WRITE_ONLY;
        case kLockRead | kLockWrite:
            return GL_READ_WRITE;
        default:
            return GL_READ_ONLY;
    }
}

GLuint NameOf(VertexBuffer* buffer) { return static_cast<GLVertexBuffer*>(buffer)->bufferName; }

}  // namespace

GLVertexBuffer* GLVertexBuffer::Create(const void* data, int vertexCount, VertexDeclaration* declaration,
                                       uint32_t flags) {
    assert(CurrentRenderDevice != nullptr);
    // Both factors are widened before the product, so it is computed in size_t and not in int.
    size_t size = static_cast<size_t>(vertexCount) * static_cast<size_t>(declaration->stride);
    GLVertexBuffer* buffer = new GLVertexBuffer;
    buffer->bufferName = CreateGLBuffer(GL_ARRAY_BUFFER, size, data);
    buffer->vertexCount = vertexCount;
    buffer->declaration = declaration;
    buffer->flags = flags;
    // GL_ARRAY_BUFFER now holds this buffer; the device must know.
    CurrentRenderDevice->SetVertexBuffer(buffer);
    return buffer;
}

GLVertexBuffer::~GLVertexBuffer() {
    // Unlock is not used here because it would pass the device a pointer to an object that is
    // being destroyed.
    if (locked) {
        UnmapGLBufferKeepingBinding(GL_ARRAY_BUFFER, GL_ARRAY_BUFFER_BINDING, bufferName);
        locked = false;
        data = nullptr;
    }
    DeleteGLBuffer(bufferName);
}

void* GLVertexBuffer::Lock(int access) {
    CurrentRenderDevice->SetVertexBuffer(this);
    // glMapBuffer works on whatever GL_ARRAY_BUFFER is bound to, so the buffer is bound directly
    // as well as being made the device's pending one.
    GLEntry.BindBuffer(GL_ARRAY_BUFFER, NameOf(this));
    if (GLEntry.MapBuffer == nullptr) return nullptr;
    void* mapped = GLEntry.MapBuffer(GL_ARRAY_BUFFER, MapAccess(access));
    // A failed mapping leaves the fields as they were, so an Unlock after it does nothing on a
    // buffer that was not locked before.
    if (mapped != nullptr) {
        data = static_cast<uint8_t*>(mapped);
        locked = true;
    }
    return mapped;
}

void GLVertexBuffer::Unlock() {
    if (!locked) return;
    CurrentRenderDevice->SetVertexBuffer(this);
    // Another buffer may have been bound since Lock, and glUnmapBuffer too acts on the current
    // binding.
    GLEntry.BindBuffer(GL_ARRAY_BUFFER, NameOf(this));
    if (GLEntry.UnmapBuffer != nullptr) GLEntry.UnmapBuffer(GL_ARRAY_BUFFER);
    data = nullptr;
    locked = false;
}
