#include "engine/render/ShaderResource.h"

#include <cstring>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/FatalError.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/ShaderSourceRef.h"
#include "engine/render/ShaderVariant.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"

namespace {

constexpr size_t kHeaderSize = 28;
constexpr int kVertexSourceRef = 32;
constexpr int kFragmentSourceRef = 72;

// A shader's range of variant ids. Kept for the life of the process, so
// that a shader loaded again gets the ids it had.
struct ShaderVariantRange {
    ResourceId shader;
    int firstId;
    int count;
};

DynArray<ShaderVariantRange> g_variantRanges;
int g_variantIdTotal = 0;

[[noreturn]] void BadFile(const char* shaderName, const char* what) {
    FatalError("ShaderResource: bad file %s (%s)", shaderName, what);
}

bool SourceFits(size_t fileSize, const ShaderSourceRef& source) {
    return TableFits(source.offset, source.length, 1, fileSize) && source.length <= 0x7fffffffu;
}


// A stored name of 32 bytes that need not end within its field.
void ReadStoredName(char out[kShaderSamplerNameSize + 1], const uint8_t* p) {
    std::memcpy(out, p, kShaderSamplerNameSize);
    out[kShaderSamplerNameSize] = '\0';
}

// The copies the load makes later, with their fatal message for a name that
// fills its 32 bytes, made before anything is built.
void CheckNameCopy(const uint8_t* field) {
    char stored[kShaderSamplerNameSize + 1];
    ReadStoredName(stored, field);
    char copy[kShaderSamplerNameSize];
    StrCopyOrDie(copy, stored, kShaderSamplerNameSize);
}

}  // namespace

int AcquireShaderVariantIds(ResourceId id, int count) {
    for (const ShaderVariantRange& range : g_variantRanges)
        if (range.shader == id) return range.firstId;
    ShaderVariantRange range = {id, g_variantIdTotal, count};
    g_variantRanges.Append(range);
    g_variantIdTotal += count;
    return range.firstId;
}

Resource* CreateShaderResource(ResourceId id) { return new ShaderResource(id); }

ShaderResource::ShaderResource(ResourceId resourceId)
    : Resource(resourceId), firstVariantId(-1), samplers(nullptr), samplerCount(0) {
    AddSize(kResourceMemoryMain, 60);
}

ShaderResource::~ShaderResource() {
    for (ShaderVariant* variant : variants) delete variant;
    variants.Clear();
    delete[] samplers;
}

const char* ShaderResource::GetName() const { return ResourceManager::GetDatabase().GetRecord(id)->name; }

void ShaderResource::Load(DataBuffer* data) {
    const uint8_t* file = data->data;
    size_t size = data->used;
    const char* name = GetName();
    if (size < 8) BadFile(name, "header");
    uint32_t version = ReadLE32(file + 4);
    if (version != kShaderFileVersion)
        FatalError("ShaderResource: version mismatch (%d != %d)", static_cast<int>(version),
                   static_cast<int>(kShaderFileVersion));
    if (size < kHeaderSize) BadFile(name, "header");
    uint32_t variantOffset = ReadLE32(file + 12);
    uint32_t variantCount = ReadLE32(file + 16);
    uint32_t samplerOffset = ReadLE32(file + 20);
    uint32_t samplerTotal = ReadLE32(file + 24);
    if (!TableFits(variantOffset, variantCount, kShaderVariantRecordSize, size)) BadFile(name, "variant records");
    if (!TableFits(samplerOffset, samplerTotal, kShaderSamplerRecordSize, size)) BadFile(name, "sampler records");

    // Every source is checked before any of them reaches GL.
    char variantName[kShaderVariantNameSize + 1];
    for (uint32_t i = 0; i < variantCount; ++i) {
        const uint8_t* record = file + variantOffset + i * kShaderVariantRecordSize;
        if (!SourceFits(size, ReadShaderSourceRef(record + kVertexSourceRef)) ||
            !SourceFits(size, ReadShaderSourceRef(record + kFragmentSourceRef))) {
            ReadStoredName(variantName, record);
            FatalError("ShaderResource: bad file %s (source of variant %s)", name, variantName);
        }
        CheckNameCopy(record + kVertexSourceRef + 8);
        CheckNameCopy(record + kFragmentSourceRef + 8);
    }
    for (uint32_t i = 0; i < samplerTotal; ++i) {
        const uint8_t* record = file + samplerOffset + static_cast<size_t>(i) * kShaderSamplerRecordSize;
        CheckNameCopy(record);
        CheckNameCopy(record + 32);
    }

    firstVariantId = AcquireShaderVariantIds(id, static_cast<int>(variantCount));
    variants.Reserve(static_cast<int>(variantCount));
    for (uint32_t i = 0; i < variantCount; ++i) {
        const uint8_t* record = file + variantOffset + i * kShaderVariantRecordSize;
        ReadStoredName(variantName, record);
        ShaderVariant* program =
            CurrentRenderBackend().BuildShaderProgram(this, firstVariantId + static_cast<int>(i), record, file);
        if (program == nullptr) FatalError("shader: failed to create variant %s of shader %s", variantName, name);
        variants.Append(program);
        AddSize(kResourceMemoryMain, program->GetSize(0));
        AddSize(kResourceMemoryDevice, program->GetSize(1));
    }

    if (samplerTotal > 0) {
        samplerCount = static_cast<int>(samplerTotal);
        samplers = new ShaderSampler[samplerCount];
        for (int i = 0; i < samplerCount; ++i) {
            ShaderSampler& sampler = samplers[i];
            std::memset(&sampler, 0, sizeof sampler);
            const uint8_t* record = file + samplerOffset + static_cast<size_t>(i) * kShaderSamplerRecordSize;
            char stored[kShaderSamplerNameSize + 1];
            ReadStoredName(stored, record);
            StrCopyOrDie(sampler.uniformName, stored, kShaderSamplerNameSize);
            ReadStoredName(stored, record + 32);
            StrCopyOrDie(sampler.samplerName, stored, kShaderSamplerNameSize);
            sampler.textureMatrixIndex = static_cast<int8_t>(record[64]);
        }
        AddSize(kResourceMemoryMain, 68 * samplerCount);
    }
    SetLoaded();
}

const ShaderSampler* ShaderResource::FindSampler(const char* samplerName) const {
    for (int i = 0; i < samplerCount; ++i)
        if (std::strcmp(samplers[i].samplerName, samplerName) == 0) return &samplers[i];
    FatalError("shader: could not find sampler '%s' in shader %s", samplerName, GetName());
}
