/*
 * Decodes packed vertex stream records into wider fields and stops on counts, usages or offsets
 * out of range. One cursor reads the record front to back, so the order of reads and skips is part
 * of the format. CheckStreamRange is a separate step because the byte count depends on a stride
 * that the reader does not work out.
 */
#include "engine/render/VertexStreamRecord.h"

#include "engine/core/ByteReader.h"
#include "engine/platform/os/FatalError.h"

namespace {

VertexElement ReadVertexElement(ByteReader& packed) {
    VertexElement element;
    element.usage = packed.I8();
    element.dataType = packed.I8();
    element.componentCount = packed.I8();
    element.offset = packed.I8();
    return element;
}

}  // namespace

VertexElement UnpackVertexElement(const uint8_t* p) {
    ByteReader packed(p, kPackedVertexElementSize);
    return ReadVertexElement(packed);
}

VertexStreamFields ReadVertexStreamRecord(const uint8_t* record, const char* fileName) {
    ByteReader stored(record, kVertexStreamRecordSize);
    VertexStreamFields fields;
    fields.packedElements = record;
    VertexElement packed[kMaxPackedVertexElements];
    // Reads all 8 slots, used or not, so that the cursor stands at byte 32 for the element count.
    for (VertexElement& element : packed) element = ReadVertexElement(stored);
    uint32_t count = stored.U32();
    fields.dataOffset = stored.U32();
    fields.vertexCount = stored.U32();
    fields.sourceStride = stored.U32();
    // Passes over byte 48 to the flags at 49; the later skip of two leads to the scales at 52.
    stored.Skip(1);
    fields.flags = stored.U8();
    stored.Skip(2);
    fields.positionScale = stored.F32();
    fields.texCoordScale = stored.F32();

    if (count > static_cast<uint32_t>(kMaxPackedVertexElements))
        FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
    fields.elementCount = static_cast<int>(count);
    // Slots past the count may hold anything and are not copied. The data type is not checked here
    // but when a declaration is built.
    for (int i = 0; i < fields.elementCount; ++i) {
        const VertexElement& element = packed[i];
        if (element.usage < 0 || element.usage >= kVertexUsageCount || element.componentCount < 1 ||
            element.componentCount > 4 || element.offset < 0)
            FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
        fields.elements[i] = element;
    }
    if (fields.vertexCount > 0x7fffffffu || fields.sourceStride > 0x7fffffffu)
        FatalError("VertexBuffer: bad vertex stream record in %s", fileName);
    return fields;
}

void CheckStreamRange(const StreamData& data, uint64_t offset, uint64_t count) {
    // Compared without adding, so that a huge count cannot wrap.
    if (offset > data.size || count > data.size - offset)
        FatalError("VertexBuffer: stream data outside the file %s", data.fileName);
}
