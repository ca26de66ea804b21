/*
 * Makes a blended material from a named texture, unless an installed maker takes over the whole
 * job.
 */
#include "game/zavuzi/TextureMaterials.h"

#include "engine/core/RefCounted.h"
#include "engine/render/Material.h"
#include "engine/render/TextureHandle.h"

namespace {

constexpr int kTextureBlendMode = 1;  // alpha, 1 - alpha

TextureMaterialMaker g_materialMaker = nullptr;

}  // namespace

Material* LoadTextureMaterial(const char* name) {
    if (g_materialMaker != nullptr) return g_materialMaker(name);
    // A null texture is still passed on, and only the release is skipped.
    TextureHandle* texture = TextureHandle::FromName(name);
    Material* material = Material::CreateFromTexture(texture, kTextureBlendMode);
    // The material holds its own reference.
    if (texture != nullptr) texture->Release();
    return material;
}

void ReleaseTextureRef(RefCounted* object) {
    if (object != nullptr) object->Release();
}

// The setting is global and lasts until the next call.
void SetTextureMaterialMaker(TextureMaterialMaker maker) { g_materialMaker = maker; }
