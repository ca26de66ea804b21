// Vertex and index buffers built from the stream records of model geometry.

#include "engine/core/ByteOrder.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDataType.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/VertexStreamRecord.h"

// The order matters: the record is decoded and checked, its elements become a shared declaration,
// and that supplies the stride for the range check, which must pass before the back end is given
// the data.
VertexBuffer* VertexBuffer::CreateFromStream(const uint8_t* record, const StreamData& data, uint32_t flags) {
    VertexStreamFields fields = ReadVertexStreamRecord(record, data.fileName);
    VertexDeclaration* declaration = VertexDeclaration::Acquire(fields.elements, fields.elementCount);
    // The product is taken in 64 bits: 2^27 vertices of 32 bytes make 2^32, which would wrap to 0
    // in 32 bits and pass the check.
    CheckStreamRange(data, fields.dataOffset, uint64_t{fields.vertexCount} * uint64_t(declaration->stride));

    uint32_t creationFlags = flags;
    if ((fields.flags & 1u) != 0) creationFlags |= kVertexBufferFlagCpu;
    // Without shaders, skinned vertices are transformed on the CPU.
    if (declaration->HasUsage(kVertexUsageIndices) && !CurrentRenderDevice->IsShaderMode())
        creationFlags |= kVertexBufferFlagCpu;

    VertexBuffer* buffer = CurrentRenderBackend().CreateVertexBuffer(
        data.base + fields.dataOffset, static_cast<int>(fields.vertexCount), declaration, creationFlags);
    // The creation call takes no scales, so they are set on the finished buffer, from where Bind
    // sends them.
    buffer->positionScale = fields.positionScale;
    buffer->texCoordScale = fields.texCoordScale;
    return buffer;
}

IndexBuffer* IndexBuffer::CreateFromStream(const uint8_t* record, const StreamData& data, uint32_t flags) {
    uint32_t dataOffset = ReadLE32(record + 0);
    uint32_t count = ReadLE32(record + 4);
    int dataType = ReadLEI32(record + 16);
    // Fatal on a bad type code, so the size used below is 1, 2 or 4.
    int indexSize = IndexDataTypeSize(dataType);
    // The count is passed on as an int, where anything above 2^31 - 1 would not fit.
    if (count > 0x7fffffffu) FatalError("VertexBuffer: bad index stream record in %s", data.fileName);
    CheckStreamRange(data, dataOffset, uint64_t{count} * uint64_t(indexSize));
    return CurrentRenderBackend().CreateIndexBuffer(data.base + dataOffset, static_cast<int>(count), dataType, flags);
}
