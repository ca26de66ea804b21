#pragma once
// The renderer's texture (resource type 1): a GL texture object with its
// size, format, filtering and wrapping, and the part of it that holds the
// picture when it was padded to a power-of-two size.
//
// Here: the texture that wraps a GL texture made elsewhere (the render
// targets' textures). Main thread only, with the GL context current.

#include <cstdint>

#include "engine/resource/Resource.h"

constexpr uint32_t kTextureResourceType = 1;

class TextureResource : public Resource {
public:
    // Takes over the GL texture: one level, the given sizes (content: the
    // picture; width and height: the GL texture), format code, filter mode
    // (0 nearest, 1-3 linear) and wrap (non-zero repeat), set on the texture
    // with the previous binding put back. Named "raw" on a transient id;
    // the content's bytes are accounted; loaded on return. One reference for
    // the caller.
    static TextureResource* CreateFromGLTexture(unsigned int glTexture, int contentWidth, int contentHeight, int width,
                                                int height, int format, int filterMode, int wrap);

    // All fields 0, no GL texture.
    explicit TextureResource(ResourceId id);
    // Deletes the GL texture when there is one.
    ~TextureResource() override;

    uint32_t GetLoadFlags() override { return 1; }
    // Texture files are not read yet: the texture type is not registered, so
    // no file reaches this.
    void Load(DataBuffer* data) override;

    int width;  // of the GL texture, level 0
    int height;
    int contentWidth;  // of the picture inside it
    int contentHeight;
    int levelCount;
    int format;      // TextureFormat code
    int wrap;        // non-zero: repeat, else clamp to edge
    int filterMode;  // 0-3
    unsigned int glTexture;  // 0 when none
};
