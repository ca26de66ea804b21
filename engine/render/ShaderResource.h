#pragma once
// A shader file ("qzshader", resource type 12): one logical shader as a set
// of compiled variants for different vertex layouts and shadow reception,
// plus the list of its texture samplers.
//
// Every variant gets a process-wide id: a shader's ids are consecutive, and a
// shader loaded again under the same resource id gets the same ones. Every
// problem with the file is fatal. Main thread only, with the GL context
// current.
//
// File (little-endian): version 9 at byte 4; variant records (120 bytes
// each) at the offset in bytes 12-15, their count in 16-19; sampler records
// (65 bytes each) at the offset in 20-23, their count in 24-27. A variant
// record: name char[32]; vertex source offset, length, name char[32] at 32;
// fragment source the same at 72; texture-coordinate sets, colour sets, bone
// influences, receives shadows, maximum point, spot and directional lights
// as bytes 112-118. A sampler record: uniform name char[32], sampler name
// char[32], texture-matrix index i8.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/resource/Resource.h"

class ShaderVariant;

constexpr uint32_t kShaderResourceType = 12;
constexpr uint32_t kShaderFileVersion = 9;
constexpr int kShaderSamplerNameSize = 32;
constexpr int kShaderSamplerRecordSize = 65;

struct ShaderSampler {
    char uniformName[kShaderSamplerNameSize];  // the sampler uniform in the program
    char samplerName[kShaderSamplerNameSize];  // the name materials use, such as "color"
    // Entry of "sUVTransformList" that receives the material slot's texture
    // matrix; -1 when the sampler has none.
    int textureMatrixIndex;
};

class ShaderResource : public Resource {
public:
    explicit ShaderResource(ResourceId id);
    // Destroys the variants, then frees the samplers.
    ~ShaderResource() override;

    // The file may be read into the shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // Builds every variant from the file. Fatal: "ShaderResource: version
    // mismatch (%d != %d)"; "ShaderResource: bad file %s (%s)" when a table
    // or a source lies outside the file; "shader: failed to create variant
    // %s of shader %s" when a program does not compile or link.
    void Load(DataBuffer* data) override;

    // The sampler whose sampler name is name exactly. Fatal "shader: could
    // not find sampler '%s' in shader %s" when there is none.
    const ShaderSampler* FindSampler(const char* samplerName) const;
    // The resource's name, for messages.
    const char* GetName() const;

    int firstVariantId;                 // -1 until loaded
    DynArray<ShaderVariant*> variants;  // file order; owned
    ShaderSampler* samplers;            // owned
    int samplerCount;
};

// The create function of the shader resource type.
Resource* CreateShaderResource(ResourceId id);

// The first variant id of the shader with that resource id, handing out
// count new ids when it has none yet.
int AcquireShaderVariantIds(ResourceId id, int count);
