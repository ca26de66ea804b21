#pragma once
// Materials made straight from a texture file for the runner's own drawing
// (loop ratings and the like). Main thread only.

class Material;
class RefCounted;

// A material on the named texture with alpha blending (blend mode 1); one
// reference for the caller; may be null.
Material* LoadTextureMaterial(const char* name);
// Drops one reference of object; null is allowed.
void ReleaseTextureRef(RefCounted* object);

// For tests: makes the materials in place of the renderer; null for the renderer's.
using TextureMaterialMaker = Material* (*)(const char* name);
void SetTextureMaterialMaker(TextureMaterialMaker maker);
