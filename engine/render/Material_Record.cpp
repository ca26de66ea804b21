// Materials from the record that model, scene, menu and effects files embed.

#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/resource/ResourceManager.h"

namespace {

// The first record whose sampler name is exactly name; false when none is.
bool FindTextureRecord(const MaterialRecordData& data, const char* name, MaterialTextureRecord* out) {
    // Each record tried overwrites out. After a false return it holds the last record read, or
    // nothing at all when the table is empty, so callers must look at the result first.
    for (int i = 0; i < data.textureRecordCount; ++i) {
        ReadMaterialTextureRecord(data, i, out);
        if (std::strcmp(out->samplerName, name) == 0) return true;
    }
    return false;
}

// Shared by the check and the binding, so that a name the check passes over is also one that is
// never loaded.
bool NamesTexture(const MaterialTextureRecord& texture) {
    return texture.textureName[0] != '\0' && !StrEqualNoCase(texture.textureName, "NULL");
}

// The names a record makes the material load must be of the right type; a
// name of another type would stop the program halfway through building it.
void CheckRecordNames(const MaterialRecordData& data, const char* fileName) {
    // The type is judged from the name alone, which is what allows this check to run before the
    // shader is loaded.
    const ResourceType* type = ResourceManager::FindTypeForName(data.shaderName);
    if (type == nullptr || type->typeId != kShaderResourceType)
        FatalError("Material: %s is not a shader (in %s)", data.shaderName, fileName);
    // Covers records for samplers the shader may not have, since its sampler list is not known at
    // this point.
    for (int i = 0; i < data.textureRecordCount; ++i) {
        MaterialTextureRecord texture;
        ReadMaterialTextureRecord(data, i, &texture);
        if (!NamesTexture(texture)) continue;
        type = ResourceManager::FindTypeForName(texture.textureName);
        if (type == nullptr || type->typeId != kTextureResourceType)
            FatalError("Material: %s is not a texture (in %s)", texture.textureName, fileName);
    }
}

}  // namespace

Material* Material::CreateFromRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize,
                                     const char* fileName) {
    MaterialRecordData data;
    ReadMaterialRecord(record, blob, blobSize, fileName, &data);
    CheckRecordNames(data, fileName);
    Resource* resource = ResourceManager::LoadNow(data.shaderName);
    // The cast relies on CheckRecordNames having matched the name to the shader type.
    Material* material = new Material(static_cast<ShaderResource*>(resource));
    // The constructor took its own reference on the shader, so the one from loading is given back.
    resource->Release();
    material->SetFromRecord(record, blob, blobSize, fileName);
    return material;
}

// Reads the record afresh and overwrites colours and states, but adds texture slots after those
// already in use. A material that has all four taken keeps its textures unchanged.
void Material::SetFromRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize, const char* fileName) {
    MaterialRecordData data;
    ReadMaterialRecord(record, blob, blobSize, fileName, &data);
    ambientColor = data.ambientColor;
    diffuseColor = data.diffuseColor;
    specularColor = data.specularColor;
    specularExponent = data.specularExponent;
    // Alpha comes from the top byte of the diffuse colour, replacing the earlier value: 0x80 there
    // gives 128 / 255, about 0.502.
    alpha = static_cast<float>(diffuseColor >> 24) / 255.0f;
    blendMode = data.blendMode;
    cullMode = data.cullMode;
    depthTest = data.depthTest;
    depthWrite = data.depthWrite;
    alphaTest = data.alphaTest;
    alphaReference = data.alphaReference;
    flags = static_cast<int>(data.flags);
    lightMask = static_cast<int>(data.lightMask);
    BindTexturesFromRecords(data);
    for (int i = 0; i < data.parameterRecordCount; ++i) {
        ShaderParameter parameter;
        ReadMaterialParameterRecord(data, i, &parameter);
        parameters.Set(parameter.name, parameter.value);
    }
}

void Material::BindTexturesFromRecords(const MaterialRecordData& data) {
    for (int s = 0; s < shader->samplerCount; ++s) {
        // Four slots: samplers past them get nothing, as bindings look at
        // the first four only.
        if (textureCount >= kMaterialTextureSlots) return;
        const ShaderSampler* sampler = &shader->samplers[s];
        // The slot is counted even when no record names its sampler. Starting from an empty
        // material, slot i therefore feeds sampler i.
        MaterialTexture* slot = &textures[textureCount++];
        slot->sampler = sampler;
        MaterialTextureRecord texture;
        bool found = FindTextureRecord(data, sampler->samplerName, &texture);
        if (found && NamesTexture(texture)) {
            TextureHandle* handle = TextureHandle::FromName(texture.textureName);
            slot->SetTexture(handle);
            // SetTexture took its own reference, so the one from FromName is dropped here and the
            // slot is left with exactly one.
            if (handle != nullptr) handle->Release();
        } else {
            // The shared null handle brings no local reference, so there is nothing to release
            // after this.
            slot->SetTexture(NullTextureHandle);
        }
        // The local record belongs to this sampler only when found is true. Its modes are kept
        // even if its texture name is empty or "NULL"; without a record the slot's modes stay as
        // they were.
        if (found) {
            slot->modeA = texture.modeA;
            slot->modeB = texture.modeB;
        }
    }
}
