#include "engine/render/ShaderSourceRef.h"

#include <cstring>

#include "engine/core/ByteOrder.h"

ShaderSourceRef ReadShaderSourceRef(const uint8_t* p) {
    ShaderSourceRef source;
    source.offset = ReadLE32(p);
    source.length = ReadLE32(p + 4);
    std::memcpy(source.name, p + 8, kShaderSourceNameSize);
    source.name[kShaderSourceNameSize] = '\0';
    return source;
}
