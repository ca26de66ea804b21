#pragma once
// A texture whose named sub-images are pictures of their own. Atlases
// register themselves while they live, and TextureHandle::FromName looks
// names up in them first. Main thread only.

#include "engine/core/RefCounted.h"

class TextureResource;

class TextureAtlas : public RefCounted {
public:
    // Takes a reference on the texture and registers the atlas.
    explicit TextureAtlas(TextureResource* texture);
    // Unregisters the atlas (the last entry takes its place) and releases the texture.
    ~TextureAtlas() override;

    // Loads the texture by name and registers a new atlas on it; one
    // reference for the caller.
    static TextureAtlas* Load(const char* name);
    // The registered atlas whose texture has that name (ignoring case) with
    // a new reference, else a newly loaded one.
    static TextureAtlas* Acquire(const char* name);

    TextureResource* texture;  // holds a reference
};

// The texture of the first registered atlas that has a sub-image of that
// name, or null; no reference is added.
TextureResource* FindAtlasTextureFor(const char* name);
// Atlases alive now; the renderer stops with "atlas: atlases still loaded"
// when any outlive it.
int TextureAtlasCount();
