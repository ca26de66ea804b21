#pragma once
// The demo environment library "Graphics/environmentLibrary.envlib", for
// world 0, level 0: variant 0 the scenery "sky" (the demo box far behind
// the level) with the camera "skyCamera", variant 1 the near environment
// "near" with the directional shadow light "sun", mid distance 40, focus z
// 0 and focus range 30.

#include <string>

#include "authoring/EnvironmentLibraryWriter.h"

EnvironmentLibraryDef DemoEnvironmentLibrary();

// Writes it below outDir; false with a reason in *error.
bool WriteDemoEnvironment(const std::string& outDir, std::string* error);
