/*
 * Queues a texture on a unit for the next apply, keeping one reference for the pending slot.
 */
#include "engine/render/TextureUnit.h"

#include "engine/render/TextureResource.h"

void TextureUnit::SetTexture(TextureResource* texture) {
    // The flag decides, since a null pendingTexture can itself be a pending unbind.
    TextureResource* current = (flags & kTextureUnitPending) != 0 ? pendingTexture : committedTexture;
    if (texture == current) return;
    if (texture != nullptr) texture->AddRef();
    if (pendingTexture != nullptr) {
        TextureResource* old = pendingTexture;
        pendingTexture = nullptr;
        old->Release();
    }
    pendingTexture = texture;
    flags |= kTextureUnitPending;
}
