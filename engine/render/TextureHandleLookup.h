#pragma once
// The texture handle operations that materials use and TextureHandle does
// not offer yet: finding a texture by name and binding a handle to a unit.
// Kept apart so that they can move into TextureHandle as they are.

class TextureHandle;
class TextureUnit;

// A new handle on the texture of that name (ResourceManager::Load, no
// waiting); the load's own reference is released. A name that is not found
// gives a handle on the texture type's default. Fatal "Material: %s is not
// a texture" when the name's extension belongs to another resource type.
TextureHandle* FindTextureHandle(const char* name);

// Binds the handle's texture to the unit when it has finished loading, else
// the texture type's default (null when there is none).
void BindTextureHandle(const TextureHandle* handle, TextureUnit* unit);
