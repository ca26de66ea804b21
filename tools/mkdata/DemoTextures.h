#pragma once
// The engine's own textures and the window icon, drawn here.

#include <string>

#include "authoring/TextureFileWriter.h"

// "Textures/null.qztex": 2 x 2 plain white, so that multiplying by it leaves
// a colour as it is.
TextureFileDef DemoNullTexture();
// "Textures/invalid.qztex": 32 x 32 magenta and green columns two pixels
// wide, unmistakable wherever a texture is missing.
TextureFileDef DemoInvalidTexture();

// Writes both below outDir/Textures and the window icon "Zintaro.tga" (a
// white Z on an orange disc) in outDir; false with a reason in *error.
bool WriteDemoTextures(const std::string& outDir, std::string* error);
