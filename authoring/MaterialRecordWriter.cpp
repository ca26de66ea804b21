/*
 * Serialises a material as a fixed-size record followed by its texture and parameter tables, whose
 * offsets are patched into the record once known. WriteMaterialRecord appends to a shared writer,
 * while BuildMaterialBlob runs it on an empty one.
 */
#include "authoring/MaterialRecordWriter.h"

#include "authoring/ByteWriter.h"

size_t WriteMaterialRecord(ByteWriter& w, const MaterialRecordDef& m) {
    const size_t start = w.Position();
    w.Zeros(12);
    w.Name(m.shaderName, 64);
    w.U32(m.ambientColor);
    w.U32(m.diffuseColor);
    w.U32(m.specularColor);
    w.F32(m.specularExponent);
    w.U8(static_cast<uint8_t>(m.blendMode));
    w.U8(static_cast<uint8_t>(m.cullMode));
    w.U8(static_cast<uint8_t>(m.depthTest));
    w.U8(static_cast<uint8_t>(m.depthWrite));
    w.U8(static_cast<uint8_t>(m.alphaTest));
    w.U8(static_cast<uint8_t>(m.alphaReference));
    // Fills the six single bytes up to eight, so the fields after them stay at multiples of 4 from
    // the record's start.
    w.Zeros(2);
    w.U32(m.flags);
    w.U32(m.lightMask);
    const size_t textureOffset = w.ReserveU32();
    w.U32(static_cast<uint32_t>(m.textures.size()));
    const size_t parameterOffset = w.ReserveU32();
    w.I32(static_cast<int32_t>(m.parameters.size()));

    w.PatchU32(textureOffset, static_cast<uint32_t>(w.Position()));
    for (const MaterialTextureDef& t : m.textures) {
        w.Name(t.samplerName, 32);
        w.Name(t.textureName, 65);
        // Going through int8_t keeps the sign in one byte: -1 is stored as 0xFF.
        w.U8(static_cast<uint8_t>(static_cast<int8_t>(t.modeA)));
        w.U8(static_cast<uint8_t>(static_cast<int8_t>(t.modeB)));
    }
    // Texture records are 99 bytes and no padding follows, so this table can start at any byte.
    w.PatchU32(parameterOffset, static_cast<uint32_t>(w.Position()));
    for (const MaterialParameterDef& p : m.parameters) {
        w.Name(p.name, 32);
        for (float v : p.value) w.F32(v);
    }
    return start;
}

std::string BuildMaterialBlob(const MaterialRecordDef& material) {
    ByteWriter w;
    WriteMaterialRecord(w, material);
    return w.Data();
}
