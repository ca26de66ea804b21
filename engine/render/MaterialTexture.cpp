/*
 * Manages the one texture reference a slot owns: assignment goes through SetTexture, which trades
 * the old handle for the new, and the destructor gives back the last.
 */
#include "engine/render/MaterialTexture.h"

#include <cstring>

#include "engine/render/ShaderResource.h"
#include "engine/render/TextureHandle.h"

MaterialTexture::~MaterialTexture() {
    // The member is cleared first, so that nothing run by the release finds the old handle here.
    TextureHandle* old = texture;
    texture = nullptr;
    if (old != nullptr) old->Release();
}

MaterialTexture& MaterialTexture::operator=(const MaterialTexture& other) {
    sampler = other.sampler;
    SetTexture(other.texture);
    matrix = other.matrix;
    modeA = other.modeA;
    modeB = other.modeB;
    return *this;
}

void MaterialTexture::SetSampler(const ShaderResource* shader, const char* samplerName) {
    sampler = shader->FindSampler(samplerName);
}

void MaterialTexture::SetTexture(TextureHandle* handle) { ReplaceReference(texture, handle); }

void MaterialTexture::SetMatrix(const float elements[16]) { std::memcpy(matrix.m, elements, sizeof(matrix.m)); }
