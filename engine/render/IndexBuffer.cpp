/*
 * Binds through the current render device and reports an accounting size.
 */
#include "engine/render/IndexBuffer.h"

#include "engine/render/RenderDevice.h"

void IndexBuffer::Bind() { CurrentRenderDevice->SetIndexBuffer(this); }

int IndexBuffer::GetSize(int which) const {
    if (which == 1) return 0;
    // 100 indices give 228.
    return indexCount * 2 + 28;
}
