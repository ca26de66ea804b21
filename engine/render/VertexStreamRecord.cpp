#include "engine/render/VertexStreamRecord.h"

#include "engine/core/ByteOrder.h"
#include "engine/platform/os/FatalError.h"

VertexElement UnpackVertexElement(const uint8_t* p) {
    VertexElement element;
    element.usage = static_cast<int8_t>(p[0]);
    element.dataType = static_cast<int8_t>(p[1]);
    element.componentCount = static_cast<int8_t>(p[2]);
    element.offset = static_cast<int8_t>(p[3]);
    return element;
}

VertexStreamFields ReadVertexStreamRecord(const uint8_t* record, const char* fileName) {
    VertexStreamFields fields;
    fields.packedElements = record;
    uint32_t count = ReadLE32(record + 32);
    if (count > static_cast<uint32_t>(kMaxPackedVertexElements))
        FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
    fields.elementCount = static_cast<int>(count);
    for (int i = 0; i < fields.elementCount; ++i) {
        VertexElement element = UnpackVertexElement(record + i * kPackedVertexElementSize);
        if (element.usage < 0 || element.usage >= kVertexUsageCount || element.componentCount < 1 ||
            element.componentCount > 4 || element.offset < 0)
            FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
        fields.elements[i] = element;
    }
    fields.dataOffset = ReadLE32(record + 36);
    fields.vertexCount = ReadLE32(record + 40);
    fields.sourceStride = ReadLE32(record + 44);
    if (fields.vertexCount > 0x7fffffffu || fields.sourceStride > 0x7fffffffu)
        FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
    fields.flags = ReadU8(record + 49);
    fields.positionScale = ReadLEFloat(record + 52);
    fields.texCoordScale = ReadLEFloat(record + 56);
    return fields;
}

void CheckStreamRange(const StreamData& data, uint64_t offset, uint64_t count) {
    // Compared without adding, so that a huge count cannot wrap.
    if (offset > data.size || count > data.size - offset)
        FatalError("VertexBuffer: stream data outside the file %s", data.fileName);
}
