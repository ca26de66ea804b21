#pragma once
// Where a shader's text lies in a shader file, as its variant records store
// it.

#include <cstdint>

constexpr int kShaderSourceNameSize = 32;
constexpr int kShaderSourceRefSize = 40;

// Offset, length in bytes (the text is not zero-terminated) and its name for
// messages. The reader of the file checks offset and length against the file
// before compiling.
struct ShaderSourceRef {
    uint32_t offset;
    uint32_t length;
    char name[kShaderSourceNameSize + 1];  // the stored 32 bytes, terminated
};

// The source reference of kShaderSourceRefSize bytes at p: offset, length,
// 32-byte name.
ShaderSourceRef ReadShaderSourceRef(const uint8_t* p);
