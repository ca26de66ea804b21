#pragma once
// One texture unit of the render device: the texture bound on it, the one
// waiting to be bound at the next apply, and the sampler it feeds. The back
// end owns the units and sends them; neutral code puts textures on them.
// Main thread only.

#include <cstdint>

class TextureResource;

// Bits of TextureUnit::flags.
constexpr uint32_t kTextureUnitPending = 1u << 0;         // a texture waits to be bound
constexpr uint32_t kTextureUnitSamplerChanged = 1u << 1;  // the sampler location must be sent

class TextureUnit {
public:
    // Makes texture (null: none) pending when it differs from the pending
    // one, or from the committed one when none is pending; takes a reference.
    void SetTexture(TextureResource* texture);

    TextureResource* committedTexture;  // bound on the back end's unit; holds a reference
    TextureResource* pendingTexture;    // bound at the next apply; holds a reference
    uint32_t flags;
    int index;            // the back end's unit number
    int samplerLocation;  // of the sampler in the current program; -1 none
};
