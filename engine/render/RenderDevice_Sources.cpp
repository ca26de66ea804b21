// Vertex and index sources, the shader program and the named parameters:
// the state that holds references until the GL device commits it.

#include <cassert>

#include "engine/math/FloatCompare.h"

#include "engine/render/IndexBuffer.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/VertexBuffer.h"
#include "engine/render/VertexDeclaration.h"

namespace {

template <typename T>
void ReleaseAndClear(T*& object) {
    if (object == nullptr) return;
    // The field is cleared before Release, so code that runs during the release cannot reach the
    // object through it.
    T* old = object;
    object = nullptr;
    old->Release();
}

// Makes object pending with a reference of its own, dropping the old pending one.
template <typename T>
void ReplacePending(T*& pending, T* object) {
    // The new reference is taken before the old one is dropped. If both were the same object with
    // a count of 1, the other order would bring it to 0 while it is still wanted.
    object->AddRef();
    T* old = pending;
    pending = object;
    if (old != nullptr) old->Release();
}

// The reference is held on the variant's owning shader, not on the variant itself, so a variant
// without an owner is simply forgotten. The variant is not touched after the release, since it may
// go away with its owner.
void ReleaseShaderOwner(ShaderVariant*& program) {
    if (program == nullptr) return;
    ShaderVariant* old = program;
    program = nullptr;
    if (old->shader != nullptr) old->shader->Release();
}

void CopyParameters(DynArray<ShaderParameter>& out, const DynArray<ShaderParameter>& list) {
    out.Empty();
    // Reserving the source's capacity up front leaves room for all its entries, so the appends
    // need not grow the list one step at a time.
    out.Reserve(list.Capacity());
    for (const ShaderParameter& parameter : list) out.Append(parameter);
}

}  // namespace

void RenderDevice::SetVertexDeclaration(VertexDeclaration* declaration) {
    assert(declaration != nullptr);
    // The pending object, if there is one, is what the next draw will use, so it is the one to
    // compare with. With A committed and B pending, setting A again must replace B; comparing with
    // the committed A would wrongly keep B.
    VertexDeclaration* current = pendingDeclaration != nullptr ? pendingDeclaration : committedDeclaration;
    if (declaration == current) return;
    ReplacePending(pendingDeclaration, declaration);
    dirty |= kDirtyDeclaration;
}

void RenderDevice::SetVertexBuffer(VertexBuffer* buffer) {
    assert(buffer != nullptr);
    VertexBuffer* current = pendingVertexBuffer != nullptr ? pendingVertexBuffer : committedVertexBuffer;
    // A different buffer becomes pending. The same buffer is a no-op in buffer mode, but after
    // client vertices were used it still has to switch the mode back, and then no new reference is
    // needed.
    if (buffer != current)
        ReplacePending(pendingVertexBuffer, buffer);
    else if (vertexBufferMode)
        return;
    clientVertices = nullptr;
    clientVertexBytes = 0;
    vertexBufferMode = true;
    dirty |= kDirtyStreams;
}

void RenderDevice::SetClientVertices(const void* vertices, int byteSize) {
    if (vertices == clientVertices && !vertexBufferMode) return;
    // Only the pending buffer is dropped. The committed one keeps its reference, so
    // SetVertexBuffer can return to it by changing the mode alone.
    ReleaseAndClear(pendingVertexBuffer);
    clientVertices = vertices;
    clientVertexBytes = byteSize;
    vertexBufferMode = false;
    dirty |= kDirtyStreams;
}

void RenderDevice::SetIndexBuffer(IndexBuffer* buffer) {
    assert(buffer != nullptr);
    IndexBuffer* current = pendingIndexBuffer != nullptr ? pendingIndexBuffer : committedIndexBuffer;
    // Follows the same three cases as SetVertexBuffer: new buffer, same buffer already in use, or
    // same buffer after client indices.
    if (buffer != current)
        ReplacePending(pendingIndexBuffer, buffer);
    else if (indexBufferMode)
        return;
    clientIndices = nullptr;
    indexBufferMode = true;
    dirty |= kDirtyStreams;
}

void RenderDevice::SetClientIndices(const void* indices) {
    if (indices == clientIndices && !indexBufferMode) return;
    ReleaseAndClear(pendingIndexBuffer);
    clientIndices = indices;
    indexBufferMode = false;
    dirty |= kDirtyStreams;
}

void RenderDevice::SetPositionScale(float scale) {
    if (NearlyEqual(scale, positionScale)) return;
    positionScale = scale;
    // Without shaders the scale is part of the world matrix.
    dirty |= IsShaderMode() ? kDirtyStreams : kDirtyWorldMatrices;
}

void RenderDevice::SetTexCoordScale(int /*set*/, float scale) {
    if (NearlyEqual(scale, texCoordScale)) return;
    texCoordScale = scale;
    if (IsShaderMode()) dirty |= kDirtyStreams;
}

void RenderDevice::SetShader(ShaderVariant* program) {
    assert(program != nullptr);
    ShaderVariant* current = pendingShader != nullptr ? pendingShader : committedShader;
    if (program == current) return;
    // Two variants can belong to the same shader, so the new reference comes before the pending
    // one is released; otherwise the shared owner could reach 0 in between.
    if (program->shader != nullptr) program->shader->AddRef();
    ReleaseShaderOwner(pendingShader);
    pendingShader = program;
    dirty |= kDirtyShader;
}

void RenderDevice::SetSceneParameters(const DynArray<ShaderParameter>& list) {
    CopyParameters(sceneParameters, list);
    dirty |= kDirtyParameters;
}

void RenderDevice::SetMaterialParameters(const DynArray<ShaderParameter>& list) {
    CopyParameters(materialParameters, list);
    dirty |= kDirtyParameters;
}

// Pending and committed fields hold separate references, so an object present in both is rightly
// released twice. Each field is null afterwards, and a second call, such as the one from the
// destructor, releases nothing more.
void RenderDevice::ReleaseResources() {
    ReleaseShaderOwner(committedShader);
    ReleaseShaderOwner(pendingShader);
    ReleaseAndClear(committedDeclaration);
    ReleaseAndClear(pendingDeclaration);
    ReleaseAndClear(committedVertexBuffer);
    ReleaseAndClear(pendingVertexBuffer);
    ReleaseAndClear(committedIndexBuffer);
    ReleaseAndClear(pendingIndexBuffer);
    clientVertices = nullptr;
    clientVertexBytes = 0;
    clientIndices = nullptr;
}
