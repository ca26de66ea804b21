#include "engine/render/TextureHandle.h"

#include "engine/render/TextureResource.h"

TextureHandle* NullTextureHandle = nullptr;

TextureHandle::TextureHandle(TextureResource* texture_) : texture(texture_) {
    if (texture != nullptr) texture->AddRef();
}

TextureHandle::~TextureHandle() {
    TextureResource* old = texture;
    texture = nullptr;
    if (old != nullptr) old->Release();
}

TextureHandle* TextureHandle::FromTexture(TextureResource* texture) { return new TextureHandle(texture); }
