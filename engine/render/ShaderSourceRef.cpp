/*
 * Decodes a 40-byte source reference: offset at byte 0, length at 4, name at 8, with a terminator
 * added.
 */
#include "engine/render/ShaderSourceRef.h"

#include "engine/core/ByteReader.h"

ShaderSourceRef ReadShaderSourceRef(const uint8_t* p) {
    ByteReader record(p, kShaderSourceRefSize);
    ShaderSourceRef source;
    source.offset = record.U32();
    source.length = record.U32();
    record.Bytes(source.name, kShaderSourceNameSize);
    source.name[kShaderSourceNameSize] = '\0';
    return source;
}
