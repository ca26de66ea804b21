#pragma once
// The engine's own textures and the window icon, drawn here.

#include <cstdint>
#include <string>

#include "authoring/TextureFileWriter.h"

// "Textures/null.qztex": 2 x 2 plain white, so that multiplying by it leaves
// a colour as it is.
TextureFileDef DemoNullTexture();
// "Textures/invalid.qztex": 32 x 32 magenta and green columns two pixels
// wide, unmistakable wherever a texture is missing.
TextureFileDef DemoInvalidTexture();
// A costume's trail: 32 x 8 of one colour, its alpha rising from 0 in
// column 0 (the ribbon's tail, u = 0) to 255 in the last column (the pin).
TextureFileDef DemoTrailTexture(uint32_t color);

// Writes both below outDir/Textures and the window icon "Zintaro.tga" (a
// white Z on an orange disc) in outDir; false with a reason in *error.
bool WriteDemoTextures(const std::string& outDir, std::string* error);
