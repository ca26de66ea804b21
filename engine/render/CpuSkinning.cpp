/*
 * Builds a skinned copy of a geometry in main memory and uploads it as a new vertex buffer. The
 * source declaration is checked first, then a packed declaration without bone data is acquired,
 * and the source is locked while each vertex is blended and copied. Elements are located by usage
 * in both declarations, since dropping the bone data moves their offsets. The source geometry is
 * only read, and its index buffer is shared with the result.
 */
#include "engine/render/CpuSkinning.h"

#include <cstring>

#include "engine/math/Matrix4.h"
#include "engine/render/BufferGeometry.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"

namespace {

bool IsFourByte(int dataType) { return dataType >= 5 && dataType <= 7; }

// An element of 4-byte components with at least count of them, or null.
const VertexElement* FloatElement(const VertexDeclaration* declaration, int usage, int count) {
    const VertexElement* element = declaration->GetElement(usage);
    if (element == nullptr || !IsFourByte(element->dataType) || element->componentCount < count) return nullptr;
    return element;
}

// Copied bytewise because an element's address in the vertex data need not be aligned for a float.
void ReadFloats(float* out, const uint8_t* p, int count) { std::memcpy(out, p, sizeof(float) * count); }

}  // namespace

BufferGeometry* SkinGeometryOnCpu(PrimitiveBatch* geometry, const Matrix4* palette, int count) {
    VertexBuffer* source = geometry->vertexBuffer;
    if (source == nullptr) return nullptr;
    const VertexDeclaration* in = source->declaration;
    const VertexElement* position = FloatElement(in, kVertexUsagePosition, 3);
    const VertexElement* normal = FloatElement(in, kVertexUsageNormal, 3);
    const VertexElement* indices = in->GetElement(kVertexUsageIndices);
    const VertexElement* weights = in->GetElement(kVertexUsageWeights);
    // The normal is not tested here because it is optional; a source without one is still skinned
    // by position.
    if (position == nullptr || indices == nullptr || indices->dataType != 2 || weights == nullptr ||
        !IsFourByte(weights->dataType))
        return nullptr;
    // Only complete index and weight pairs count: 4 indices with 3 weights give 3 influences.
    int influences = indices->componentCount;
    if (weights->componentCount < influences) influences = weights->componentCount;

    // The source's elements without the bone influences, packed.
    VertexElement kept[kVertexUsageCount * 2];
    int keptCount = 0;
    int offset = 0;
    for (const VertexElement& element : in->elements) {
        if (element.usage == kVertexUsageIndices || element.usage == kVertexUsageWeights) continue;
        if (keptCount == static_cast<int>(sizeof kept / sizeof kept[0])) break;
        VertexElement out = element;
        out.offset = offset;
        // Type 2 takes one byte per component, the others four. Three floats, four colour bytes
        // and two floats land at offsets 0, 12 and 16, and the packed data ends at 24.
        offset += element.componentCount * (element.dataType == 2 ? 1 : 4);
        kept[keptCount++] = out;
    }
    VertexDeclaration* declaration = VertexDeclaration::Acquire(kept, keptCount);

    const uint8_t* mapped = static_cast<const uint8_t*>(source->Lock(kLockRead));
    // Nothing but the declaration has been acquired yet, so it is all that has to be given back.
    if (mapped == nullptr) {
        declaration->Release();
        return nullptr;
    }
    int vertexCount = source->vertexCount;
    size_t inStride = static_cast<size_t>(in->stride);
    size_t outStride = static_cast<size_t>(declaration->stride);
    // The extra byte keeps the allocation non-empty when there are no vertices.
    uint8_t* output = new uint8_t[outStride * static_cast<size_t>(vertexCount) + 1];
    // Kept elements that none of the copies below handles stay zero in the output.
    std::memset(output, 0, outStride * static_cast<size_t>(vertexCount) + 1);
    const VertexElement* outPosition = declaration->GetElement(kVertexUsagePosition);
    const VertexElement* outNormal = declaration->GetElement(kVertexUsageNormal);

    for (int v = 0; v < vertexCount; ++v) {
        const uint8_t* from = mapped + size_t(v) * inStride;
        uint8_t* to = output + size_t(v) * outStride;
        float p[3];
        float n[3] = {0, 0, 0};
        ReadFloats(p, from + position->offset, 3);
        if (normal != nullptr) ReadFloats(n, from + normal->offset, 3);
        float sp[3] = {0, 0, 0};
        float sn[3] = {0, 0, 0};
        for (int j = 0; j < influences; ++j) {
            int bone = from[indices->offset + j];
            // The index comes from an unsigned byte, so only the upper bound needs a test. The
            // weights of the remaining influences are used as they are, without rescaling.
            if (bone >= count) continue;
            float w;
            ReadFloats(&w, from + weights->offset + 4 * j, 1);
            const float* m = palette[bone].m;
            for (int r = 0; r < 3; ++r) {
                // The matrix is stored by columns with the translation in m[12] to m[14]. With
                // weight 1 and an identity matrix whose m[12] is 5, the point (1, 2, 3) becomes
                // (6, 2, 3). The normal leaves the translation out, as it is a direction.
                sp[r] += w * (m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r]);
                sn[r] += w * (m[r] * n[0] + m[4 + r] * n[1] + m[8 + r] * n[2]);
            }
        }
        std::memcpy(to + outPosition->offset, sp, sizeof sp);
        if (normal != nullptr && outNormal != nullptr) std::memcpy(to + outNormal->offset, sn, sizeof sn);
        for (int usage : {kVertexUsageTexCoord0, kVertexUsageTexCoord1}) {
            const VertexElement* a = FloatElement(in, usage, 2);
            const VertexElement* b = declaration->GetElement(usage);
            // Eight bytes are two floats; a third component, if declared, stays zero.
            if (a != nullptr && b != nullptr) std::memcpy(to + b->offset, from + a->offset, 8);
        }
        for (int usage : {kVertexUsageColor0, kVertexUsageColor1}) {
            const VertexElement* a = in->GetElement(usage);
            const VertexElement* b = declaration->GetElement(usage);
            if (a != nullptr && b != nullptr && a->dataType == 2 && a->componentCount == 4)
                std::memcpy(to + b->offset, from + a->offset, 4);
        }
    }
    // Unlocked only after the loop, because every read through from goes into the mapping.
    source->Unlock();

    VertexBuffer* buffer = CurrentRenderBackend().CreateVertexBuffer(output, vertexCount, declaration, 0);
    // The array goes away here, so the back end must be done with it when CreateVertexBuffer
    // returns.
    delete[] output;
    BufferGeometry* skinned = geometry->indexBuffer != nullptr
                                  ? BufferGeometry::Create(buffer, geometry->indexBuffer, geometry->primitiveType)
                                  : BufferGeometry::CreateUnindexed(buffer, geometry->primitiveType);
    // The geometry holds its own reference by now, so this one is dropped and the buffer lives as
    // long as the geometry needs it.
    buffer->Release();
    return skinned;
}
