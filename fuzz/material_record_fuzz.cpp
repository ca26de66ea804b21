// Material records: the input is a data block with the 124-byte record at
// its start, read and checked as materials read it, then every texture and
// parameter record it lists is read and the parameters set into a list.

#include <cstring>

#include "authoring/MaterialRecordWriter.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/ShaderParameterList.h"
#include "fuzz/FuzzTarget.h"

namespace {

void Feed(const uint8_t* data, size_t size) {
    // The record is read from the very start of the input, so a shorter input has nothing to
    // check.
    if (size < static_cast<size_t>(kMaterialRecordSize)) return;
    // Declared outside the guarded lambda, so the Clear at the end still runs when a fatal error
    // cuts the reading short.
    ShaderParameterList parameters;
    RunCatchingFatal([&] {
        MaterialRecordData record;
        // The first argument is the record, the second the block it lies in; here both are the
        // same address because the record opens the block.
        ReadMaterialRecord(data, data, size, "fuzz.qzmod", &record);
        // A length equal to the field size or more means the terminator did not fit in the field.
        if (std::strlen(record.shaderName) >= static_cast<size_t>(kMaterialShaderNameSize)) FuzzFinding();
        for (int i = 0; i < record.textureRecordCount; ++i) {
            MaterialTextureRecord texture;
            ReadMaterialTextureRecord(record, i, &texture);
            if (std::strlen(texture.samplerName) >= sizeof texture.samplerName ||
                std::strlen(texture.textureName) >= sizeof texture.textureName)
                FuzzFinding();
        }
        for (int i = 0; i < record.parameterRecordCount; ++i) {
            ShaderParameter parameter;
            ReadMaterialParameterRecord(record, i, &parameter);
            parameters.Set(parameter.name, parameter.value);
        }
        // Each record calls Set once, so the list can hold fewer entries than records, when names
        // repeat, but not more.
        if (parameters.entries.Num() > record.parameterRecordCount) FuzzFinding();
    });
    parameters.entries.Clear();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    MaterialRecordDef plain;
    plain.shaderName = "Shaders/flat.qzshader";
    seeds.push_back({"plain", BuildMaterialBlob(plain)});

    MaterialRecordDef full;
    full.shaderName = "Shaders/lit.qzshader";
    full.diffuseColor = 0x80FF8040u;
    full.blendMode = 1;
    full.alphaTest = 5;
    full.alphaReference = 128;
    // The three textures cover an ordinary name, the literal text NULL and an empty name.
    full.textures.push_back({"color", "Textures/stone.qztex", 1, -1});
    full.textures.push_back({"detail", "NULL", 0, 0});
    full.textures.push_back({"normal", "", 3, 4});
    // Setting sWave twice sends Set a name already in the list: three records, at most three
    // entries.
    full.parameters.push_back({"sWave", {1, 2, 3, 4}});
    full.parameters.push_back({"sWave", {5, 6, 7, 8}});
    full.parameters.push_back({"sTint", {0.5f, 0.5f, 1, 1}});
    seeds.push_back({"textures-parameters", BuildMaterialBlob(full)});
}

}  // namespace

ZINTARO_FUZZ_TARGET("material_record_fuzz", Feed, Seeds);
