/*
 * Holds the part of a vertex buffer that needs no back end: it owns a declaration reference, reads
 * vertices through the mapping and hands its state to the render device. Lock and Unlock do
 * nothing here, so a mapping can only come from an override. The layout queries dereference
 * declaration, while the destructor accepts null.
 */
#include "engine/render/VertexBuffer.h"

#include <cassert>
#include <cstring>

#include "engine/render/RenderDevice.h"
#include "engine/render/VertexDeclaration.h"

VertexBuffer::VertexBuffer()
    : declaration(nullptr),
      data(nullptr),
      vertexCount(0),
      locked(false),
      flags(0),
      positionScale(1.0f),
      texCoordScale(1.0f) {}

VertexBuffer::~VertexBuffer() {
    if (declaration != nullptr) declaration->Release();
}

void VertexBuffer::GetPosition(float out[3], int index) const {
    assert(locked && index >= 0 && index < vertexCount);
    // The index is widened before the multiply, so the byte offset is not limited to an int.
    std::memcpy(out, data + static_cast<size_t>(index) * declaration->stride, 3 * sizeof(float));
}

void VertexBuffer::GetNormal(float out[3], int index) const {
    const VertexElement* normal = declaration->GetElement(kVertexUsageNormal);
    assert(locked && normal != nullptr && index >= 0 && index < vertexCount);
    std::memcpy(out, data + static_cast<size_t>(index) * declaration->stride + normal->offset, 3 * sizeof(float));
}

void* VertexBuffer::Lock(int /*access*/) { return nullptr; }

void VertexBuffer::Unlock() {}

void VertexBuffer::Bind() {
    RenderDevice* device = CurrentRenderDevice;
    device->SetVertexDeclaration(declaration);
    device->SetVertexBuffer(this);
    device->SetPositionScale(positionScale);
    device->SetTexCoordScale(0, texCoordScale);
}

bool VertexBuffer::HasNormal() const { return declaration->HasUsage(kVertexUsageNormal); }

bool VertexBuffer::HasBlendIndices() const { return declaration->HasUsage(kVertexUsageIndices); }

int VertexBuffer::GetDeclarationType() const { return declaration->typeId; }

// Counter 1 gets nothing; any other gets the vertex bytes plus 40, so 100 vertices of 32 bytes
// count as 3240.
int VertexBuffer::GetSize(int which) const {
    if (which == 1) return 0;
    return vertexCount * declaration->stride + 40;
}
