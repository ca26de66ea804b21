// The repacked skin source: positions and bone influences only, the vertex
// data that CPU skinning reads.

#include <cstring>

#include "engine/platform/os/FatalError.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDataType.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/VertexStreamRecord.h"

namespace {

// The first packed element of a usage, or false.
bool FindPacked(const uint8_t* packed, int count, int usage, VertexElement* out) {
    for (int i = 0; i < count; ++i) {
        VertexElement element = UnpackVertexElement(packed + i * kPackedVertexElementSize);
        if (element.usage == usage) {
            *out = element;
            return true;
        }
    }
    return false;
}

// Element bytes rounded up to whole 4-byte words.
int RoundedSize(const VertexElement& element) {
    // Three single bytes take 4 bytes, while three 4-byte floats stay at 12.
    int bytes = VertexDataTypeSize(element.dataType) * element.componentCount;
    return (bytes + 3) & ~3;
}

// The order fixes the packed layout, and AcquireSkinSource stops at the first usage it cannot
// find, so indices must come before weights.
const int kSkinUsages[3] = {kVertexUsagePosition, kVertexUsageIndices, kVertexUsageWeights};

}  // namespace

// Lays the elements found back to back, keeping their types and counts. Three floats, four index
// bytes and four weight bytes land at offsets 0, 12 and 16, whatever else lay between them in the
// source.
VertexDeclaration* VertexDeclaration::AcquireSkinSource(const uint8_t* packedElements, int count) {
    VertexElement elements[3];
    int used = 0;
    int offset = 0;
    for (int usage : kSkinUsages) {
        VertexElement source;
        if (!FindPacked(packedElements, count, usage, &source)) {
            if (usage == kVertexUsagePosition) FatalError("VertexBuffer: skin source without a position element");
            // Weights only count after indices.
            break;
        }
        VertexElement& element = elements[used++];
        element = source;
        element.offset = offset;
        offset += RoundedSize(element);
    }
    return Acquire(elements, used);
}

VertexBuffer* VertexBuffer::CreateSkinSource(const uint8_t* record, const StreamData& data) {
    VertexStreamFields fields = ReadVertexStreamRecord(record, data.fileName);
    VertexDeclaration* declaration = VertexDeclaration::AcquireSkinSource(fields.packedElements, fields.elementCount);
    size_t stride = static_cast<size_t>(declaration->stride);
    size_t vertexCount = fields.vertexCount;
    uint8_t* vertices = new uint8_t[stride * vertexCount];
    // Copies one element at a time over all vertices, from the source's stride and offset to the
    // packed ones. Usages the declaration left out are skipped.
    for (int usage : kSkinUsages) {
        const VertexElement* target = declaration->GetElement(usage);
        VertexElement source;
        if (target == nullptr || !FindPacked(fields.packedElements, fields.elementCount, usage, &source)) continue;
        // The rounded size makes the copy take any padding bytes after the element too, and the
        // range check below covers them.
        size_t size = static_cast<size_t>(RoundedSize(*target));
        // Without vertices there is nothing to check, and vertexCount - 1 would wrap around.
        if (vertexCount > 0) {
            uint64_t first = uint64_t{fields.dataOffset} + uint64_t(source.offset);
            // Only the last vertex needs checking, as it lies furthest into the file. With data at
            // 100, element offset 12, stride 32 and 10 vertices, it starts at 112 + 288 = 400. The
            // 64-bit sums cannot wrap at 32 bits.
            uint64_t last = first + (vertexCount - 1) * uint64_t{fields.sourceStride};
            CheckStreamRange(data, last, size);
        }
        const uint8_t* from = data.base + fields.dataOffset + source.offset;
        for (size_t i = 0; i < vertexCount; ++i)
            std::memcpy(vertices + i * stride + target->offset, from + i * fields.sourceStride, size);
    }
    VertexBuffer* buffer =
        CurrentRenderBackend().CreateVertexBuffer(vertices, static_cast<int>(vertexCount), declaration, 0);
    // The back end must be done with the array when CreateVertexBuffer returns.
    delete[] vertices;
    // Positions were copied unscaled, so they still need the stream's scale; no texture
    // coordinates were kept, so theirs is 1.
    buffer->positionScale = fields.positionScale;
    buffer->texCoordScale = 1.0f;
    return buffer;
}
