#pragma once
// The engine's own textures and the window icon, drawn here.

#include <string>

// Writes "Textures/null.qztex", "Textures/invalid.qztex" and "Zintaro.tga"
// below outDir; false with a reason in *error.
bool WriteDemoTextures(const std::string& outDir, std::string* error);
