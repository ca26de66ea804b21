/*
 * Creates a GL buffer object from index data, makes it the device's index buffer, and ends any
 * open mapping before deleting it.
 */
#include "engine/render/gl/GLIndexBuffer.h"

#include <cassert>

#include "engine/render/RenderDevice.h"
#include "engine/render/VertexDataType.h"
#include "engine/render/gl/GLBufferObject.h"

GLIndexBuffer* GLIndexBuffer::Create(const void* data, int count, int dataType, uint32_t /*flags*/) {
    assert(CurrentRenderDevice != nullptr);
    // Both factors are widened before multiplying, so the product is not computed in int. Six
    // indices of a 2-byte type give 12 bytes.
    size_t size = static_cast<size_t>(count) * static_cast<size_t>(IndexDataTypeSize(dataType));
    GLIndexBuffer* buffer = new GLIndexBuffer;
    buffer->bufferName = CreateGLBuffer(GL_ELEMENT_ARRAY_BUFFER, size, data);
    buffer->indexCount = count;
    buffer->dataType = dataType;
    // GL_ELEMENT_ARRAY_BUFFER now holds this buffer; the device must know.
    CurrentRenderDevice->SetIndexBuffer(buffer);
    return buffer;
}

GLIndexBuffer::~GLIndexBuffer() {
    if (locked) {
        UnmapGLBufferKeepingBinding(GL_ELEMENT_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER_BINDING, bufferName);
        locked = false;
        data = nullptr;
    }
    DeleteGLBuffer(bufferName);
}

GLenum GLIndexType(int dataType) {
    // The choice goes by byte size, so data types of equal size share one GL type.
    switch (IndexDataTypeSize(dataType)) {
        case 1:
            return GL_UNSIGNED_BYTE;
        case 2:
            return GL_UNSIGNED_SHORT;
        default:
            return GL_UNSIGNED_INT;
    }
}
