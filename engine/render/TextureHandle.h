#pragma once
// A reference-counted handle on a texture resource: what materials, lights
// and render targets hold to refer to a texture.

#include "engine/resource/RefCounted.h"

class TextureResource;

class TextureHandle : public RefCounted {
public:
    // Takes a reference on the texture (which may be null).
    explicit TextureHandle(TextureResource* texture);
    // Releases the texture.
    ~TextureHandle() override;

    // A new handle on the texture; one reference for the caller.
    static TextureHandle* FromTexture(TextureResource* texture);

    TextureResource* texture;  // holds a reference
};

// The handle on the null texture, bound where no texture is wanted; null
// until the renderer has started.
extern TextureHandle* NullTextureHandle;
