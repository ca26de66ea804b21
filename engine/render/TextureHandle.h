#pragma once
// A reference-counted handle on a texture. Lights hold one for their shadow
// map; the texture side of the handle comes with the texture resource.

#include "engine/resource/RefCounted.h"

class TextureHandle : public RefCounted {
public:
    ~TextureHandle() override = default;
};
