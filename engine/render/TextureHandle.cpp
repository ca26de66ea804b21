/*
 * Wraps a texture in a handle that keeps one reference on it from constructor to destructor. The
 * factories first obtain a texture, build a handle that adds its own reference, and then drop the
 * one they got from loading or creating. Bind and GetUvScale look at the texture's loaded flag on
 * each call, so a handle made before loading ends starts to show the real picture by itself.
 */
#include "engine/render/TextureHandle.h"

#include "engine/render/TextureAtlas.h"
#include "engine/render/TextureResource.h"
#include "engine/render/TextureUnit.h"

TextureHandle* NullTextureHandle = nullptr;
TextureResource* InvalidTexture = nullptr;
TextureHandle* InvalidTextureHandle = nullptr;

TextureHandle::TextureHandle(TextureResource* texture_) : texture(texture_) {
    if (texture != nullptr) texture->AddRef();
}

TextureHandle::~TextureHandle() {
    TextureResource* old = texture;
    // The field is cleared first, so nothing reached from Release finds the old pointer here.
    texture = nullptr;
    if (old != nullptr) old->Release();
}

TextureHandle* TextureHandle::FromTexture(TextureResource* texture) { return new TextureHandle(texture); }

TextureHandle* TextureHandle::FromName(const char* name) {
    TextureResource* atlasTexture = FindAtlasTextureFor(name);
    // No Release on this path: the atlas lookup's result is treated as borrowed, unlike the load's
    // below.
    if (atlasTexture != nullptr) return new TextureHandle(atlasTexture);
    TextureResource* loaded = LoadTextureResource(name);
    TextureHandle* handle;
    // Before InvalidTextureHandle is set there is nothing to share, so the result gets a new
    // handle even when it is null.
    if (loaded == InvalidTexture && InvalidTextureHandle != nullptr) {
        InvalidTextureHandle->AddRef();
        handle = InvalidTextureHandle;
    } else {
        handle = new TextureHandle(loaded);
    }
    if (loaded != nullptr) loaded->Release();
    return handle;
}

TextureHandle* TextureHandle::FromImage(const Image& image) {
    TextureResource* created = TextureResource::CreateFromImage(image, "auto", kTextureFormatFromImage);
    TextureHandle* handle = new TextureHandle(created);
    created->Release();
    return handle;
}

void TextureHandle::Bind(TextureUnit& unit) {
    if (texture != nullptr && texture->loaded != 0) {
        unit.SetTexture(texture);
        return;
    }
    unit.SetTexture(InvalidTextureHandle != nullptr ? InvalidTextureHandle->texture : nullptr);
}

void TextureHandle::GetUvScale(float out[4]) const {
    out[2] = 0.0f;
    out[3] = 0.0f;
    if (texture == nullptr || texture->loaded == 0 || texture->width <= 0 || texture->height <= 0) {
        out[0] = 1.0f;
        out[1] = 1.0f;
        return;
    }
    float w = static_cast<float>(texture->width);
    float h = static_cast<float>(texture->height);
    if (texture->subImageCount > 0) {
        const TextureSubImage& sub = texture->subImages[0];
        // The far edge of the first sub-image, offset included: x 10 and width 54 in a 128 wide
        // texture give 0.5.
        out[0] = (static_cast<float>(sub.x) + static_cast<float>(sub.width)) / w;
        out[1] = (static_cast<float>(sub.y) + static_cast<float>(sub.height)) / h;
    } else {
        // Leaves out the padding: a 100 x 60 picture in a 128 x 64 texture gives 0.78125 and
        // 0.9375.
        out[0] = static_cast<float>(texture->contentWidth) / w;
        out[1] = static_cast<float>(texture->contentHeight) / h;
    }
}
