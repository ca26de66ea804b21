#pragma once
// The engine's own shaders: "error", "flat", "texture" and "shadowMap".

#include <string>
#include <vector>

#include "authoring/ShaderFileWriter.h"

struct EngineShaderFile {
    const char* file;  // "error.qzshader", ...
    ShaderFileDef shader;
};

std::vector<EngineShaderFile> EngineShaderFiles();

// Writes them as outDir/Shaders/<name>.qzshader; false with a reason in *error.
bool WriteEngineShaders(const std::string& outDir, std::string* error);
