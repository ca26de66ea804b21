#pragma once
// The game's depth-of-field shaders, GLSL 1.20, one variant each for the
// layout of quads (position, colour, one texture coordinate set):
//   "depthToAlpha"  alpha = clamp(|eye distance of the depth sample - focus
//                   distance| / range, 0, 1) from "sDepthParams" (near, far,
//                   focus distance, 1 / range); sampler "depth"
//   "depthOfField"  the colour, mixed towards an eight-tap blur up to three
//                   pixels wide by its alpha, opaque; sampler "color"
// Both find their pixel from gl_FragCoord and "sInvScreenSize".

#include <string>
#include <vector>

#include "tools/mkdata/EngineShaders.h"

std::vector<EngineShaderFile> PostEffectShaderFiles();

// Writes them as outDir/Shaders/<name>.qzshader; false with a reason in *error.
bool WritePostEffectShaders(const std::string& outDir, std::string* error);
