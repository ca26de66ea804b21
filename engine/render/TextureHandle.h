#pragma once
// A reference-counted handle on a texture resource: what materials, sprites
// and game code hold to refer to a texture. Binding falls back to the
// invalid texture until the texture has loaded, and every missing texture
// shares one handle.

#include "engine/core/RefCounted.h"

class Image;
class TextureResource;
class TextureUnit;

class TextureHandle : public RefCounted {
public:
    // Takes a reference on the texture (which may be null).
    explicit TextureHandle(TextureResource* texture);
    // Releases the texture.
    ~TextureHandle() override;

    // A new handle on the texture; one reference for the caller.
    static TextureHandle* FromTexture(TextureResource* texture);
    // The handle of a texture name: the texture of the first atlas that has
    // a sub-image of that name, else the texture loaded by name (without
    // waiting). A missing file gives InvalidTextureHandle with a new
    // reference. Fatal when the name is not a texture's.
    static TextureHandle* FromName(const char* name);
    // A new texture named "auto" from the image, in the image's format.
    static TextureHandle* FromImage(const Image& image);

    // Puts the texture on the unit, or the invalid texture while it loads.
    void Bind(TextureUnit& unit);
    // Scale from the picture's texture coordinates to the texture's: (u, v,
    // 0, 0); (1, 1, 0, 0) while the texture loads.
    void GetUvScale(float out[4]) const;

    TextureResource* texture;  // holds a reference
};

// The handle on the null texture, bound where no texture is wanted; null
// until the renderer has started.
extern TextureHandle* NullTextureHandle;
// The texture shown for a missing or still-loading texture, the default
// resource of the texture type, and the handle on it; null until the
// renderer has started.
extern TextureResource* InvalidTexture;
extern TextureHandle* InvalidTextureHandle;
