#pragma once
// One texture slot of a material: which of the shader's samplers it feeds,
// the texture handle, the texture matrix and the two mode bytes of the
// record it came from (carried, not used for drawing).

#include "engine/math/Matrix4.h"

class ShaderResource;
class TextureHandle;
struct ShaderSampler;

class MaterialTexture {
public:
    MaterialTexture() = default;
    // Releases the texture handle.
    ~MaterialTexture();
    MaterialTexture(const MaterialTexture&) = delete;
    // Copies every field; the source's handle gains a reference before the
    // old one is released.
    MaterialTexture& operator=(const MaterialTexture& other);

    // sampler = shader's sampler of that name; fatal "shader: could not find
    // sampler '%s' in shader %s" when it has none.
    void SetSampler(const ShaderResource* shader, const char* samplerName);
    void SetSamplerRecord(const ShaderSampler* record) { sampler = record; }
    // A new reference on texture (may be null) first, then the old one released.
    void SetTexture(TextureHandle* texture);
    // Column-major, as Matrix4.
    void SetMatrix(const float elements[16]);

    const ShaderSampler* sampler = nullptr;  // a record of the material's shader
    TextureHandle* texture = nullptr;        // holds a reference
    Matrix4 matrix;                          // identity; to "sUVTransformList" when the sampler has an index
    int modeA = 0;
    int modeB = 0;
};
