/*
 * Turns a shader file held in memory into built variants and a sampler table. Load makes two
 * passes: the first checks the header, both tables, every source range and every name, and the
 * second builds the programs through the render backend and copies the samplers. A malformed file
 * therefore stops before any program is built. Variant ids come from a process-wide table keyed by
 * resource id, which outlives the ShaderResource that asked for them.
 */
#include "engine/render/ShaderResource.h"

#include <cstring>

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

// Seven 4-byte fields: one skipped, the version, another skipped, then offset and count for each
// of the two tables.
constexpr size_t kHeaderSize = 28;
constexpr int kVertexSourceRef = 32;
// The vertex reference at 32 takes 40 bytes, so the fragment reference follows directly at 72.
constexpr int kFragmentSourceRef = 72;

// A shader's range of variant ids. Kept for the life of the process, so
// that a shader loaded again gets the ids it had.
struct ShaderVariantRange {
    ResourceId shader;
    int firstId;
    int count;
};

DynArray<ShaderVariantRange> g_variantRanges;
// The next unused id. It only grows, since ranges are not given back.
int g_variantIdTotal = 0;

constexpr char kClassName[] = "ShaderResource";

// With an element size of 1 the table check becomes a byte-range check. The second condition keeps
// the length within a signed 32-bit integer.
bool SourceFits(size_t fileSize, const ShaderSourceRef& source) {
    return TableFits(source.offset, source.length, 1, fileSize) && source.length <= 0x7fffffffu;
}

// A stored name of 32 bytes that need not end within its field.
void ReadStoredName(ByteReader& record, char out[kShaderSamplerNameSize + 1]) {
    // The reader moves on by 32 bytes, so two calls in a row read two adjacent names. The extra
    // byte in out ends a name that fills its whole field.
    record.Bytes(out, kShaderSamplerNameSize);
    out[kShaderSamplerNameSize] = '\0';
}

// The copies the load makes later, with their fatal message for a name that
// fills its 32 bytes, made before anything is built.
void CheckNameCopy(const char* stored) {
    // The copy is thrown away; only the length check matters. 31 characters fit with their
    // terminator, 32 are fatal.
    char copy[kShaderSamplerNameSize];
    StrCopyOrDie(copy, stored, kShaderSamplerNameSize);
}

}  // namespace

// count is used only when an id is first seen. If the first shader asks for 3 ids it gets 0 to 2,
// the next new shader starts at 3, and asking again for the first returns 0.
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
    ByteReader bytes(file, size);
    ByteReader header = bytes.Record(0, kHeaderSize);
    header.Name("header");
    header.Skip(4);
    uint32_t version = header.U32();
    // A header too short to hold the version is reported as such before the value is compared.
    if (header.Failed()) FailBadFile(kClassName, name, header.Result());
    // Tested before the table fields are read, so a file of another version reports the mismatch
    // and not a bad table.
    if (version != kShaderFileVersion)
        FailBadFile(kClassName, name, ReadResult::VersionMismatch(version, kShaderFileVersion));
    header.Skip(4);
    uint32_t variantOffset = header.U32();
    uint32_t variantCount = header.U32();
    uint32_t samplerOffset = header.U32();
    uint32_t samplerTotal = header.U32();
    if (header.Failed()) FailBadFile(kClassName, name, header.Result());
    // Both tables must lie inside the file before the loops below form pointers into them.
    if (!TableFits(variantOffset, variantCount, kShaderVariantRecordSize, size))
        FailBadFile(kClassName, name, ReadResult::Bad("variant records"));
    if (!TableFits(samplerOffset, samplerTotal, kShaderSamplerRecordSize, size))
        FailBadFile(kClassName, name, ReadResult::Bad("sampler records"));

    // Every source is checked before any of them reaches GL.
    char variantName[kShaderVariantNameSize + 1];
    for (uint32_t i = 0; i < variantCount; ++i) {
        const uint8_t* record = file + variantOffset + i * kShaderVariantRecordSize;
        ShaderSourceRef vertex = ReadShaderSourceRef(record + kVertexSourceRef);
        ShaderSourceRef fragment = ReadShaderSourceRef(record + kFragmentSourceRef);
        if (!SourceFits(size, vertex) || !SourceFits(size, fragment)) {
            // The variant's name is decoded here only for the message.
            ByteReader stored(record, kShaderVariantRecordSize);
            ReadStoredName(stored, variantName);
            FatalError("ShaderResource: bad file %s (source of variant %s)", name, variantName);
        }
        CheckNameCopy(vertex.name);
        CheckNameCopy(fragment.name);
    }
    // Sampler names are checked in this pass too, although they are copied only after the variants
    // are built.
    for (uint32_t i = 0; i < samplerTotal; ++i) {
        size_t at = samplerOffset + static_cast<size_t>(i) * kShaderSamplerRecordSize;
        ByteReader record = bytes.Record(at, kShaderSamplerRecordSize);
        char stored[kShaderSamplerNameSize + 1];
        ReadStoredName(record, stored);
        CheckNameCopy(stored);
        ReadStoredName(record, stored);
        CheckNameCopy(stored);
    }

    // Variant i gets firstVariantId + i, so with a first id of 7 the third variant is 9.
    firstVariantId = AcquireShaderVariantIds(id, static_cast<int>(variantCount));
    variants.Reserve(static_cast<int>(variantCount));
    for (uint32_t i = 0; i < variantCount; ++i) {
        const uint8_t* record = file + variantOffset + i * kShaderVariantRecordSize;
        ByteReader stored(record, kShaderVariantRecordSize);
        ReadStoredName(stored, variantName);
        // The source offsets in the record count from the start of the file, so the file's base
        // goes along with the record.
        ShaderVariant* program =
            CurrentRenderBackend().BuildShaderProgram(this, firstVariantId + static_cast<int>(i), record, file);
        if (program == nullptr) FatalError("shader: failed to create variant %s of shader %s", variantName, name);
        variants.Append(program);
        AddSize(kResourceMemoryMain, program->GetSize(0));
        AddSize(kResourceMemoryDevice, program->GetSize(1));
    }

    // Without samplers the pointer stays null and the count 0, which the loops over samplers and
    // the destructor both accept.
    if (samplerTotal > 0) {
        samplerCount = static_cast<int>(samplerTotal);
        samplers = new ShaderSampler[samplerCount];
        for (int i = 0; i < samplerCount; ++i) {
            ShaderSampler& sampler = samplers[i];
            // Leaves zeros in the bytes of the name fields that a shorter name does not write.
            std::memset(&sampler, 0, sizeof sampler);
            // The index is widened before multiplying so the product is not cut to 32 bits. With
            // the table at 200, sampler 2 starts at 200 + 2 × 65 = 330.
            size_t at = samplerOffset + static_cast<size_t>(i) * kShaderSamplerRecordSize;
            ByteReader record = bytes.Record(at, kShaderSamplerRecordSize);
            char stored[kShaderSamplerNameSize + 1];
            ReadStoredName(record, stored);
            StrCopyOrDie(sampler.uniformName, stored, kShaderSamplerNameSize);
            ReadStoredName(record, stored);
            StrCopyOrDie(sampler.samplerName, stored, kShaderSamplerNameSize);
            // Read as signed, so a stored byte of 0xFF becomes -1, the mark for no texture matrix.
            sampler.textureMatrixIndex = record.I8();
        }
        AddSize(kResourceMemoryMain, 68 * samplerCount);
    }
    // Marked loaded only once both the variants and the samplers are in place.
    SetLoaded();
}

const ShaderSampler* ShaderResource::FindSampler(const char* samplerName) const {
    for (int i = 0; i < samplerCount; ++i)
        if (std::strcmp(samplers[i].samplerName, samplerName) == 0) return &samplers[i];
    // No return follows, so this relies on FatalError not coming back.
    FatalError("shader: could not find sampler '%s' in shader %s", samplerName, GetName());
}
