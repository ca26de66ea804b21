#pragma once
// The engine's own shaders: "error", "flat", "texture" and "shadowMap".

#include <string>

// Writes them as outDir/Shaders/<name>.qzshader; false with a reason in *error.
bool WriteEngineShaders(const std::string& outDir, std::string* error);
