#pragma once
// The demo environment library "Graphics/environmentLibrary.envlib", for
// every level of worlds 0 to 4 (in world and level order): variant 0 the
// scenery "sky" (a sky-blue wall far behind the level that fills the whole
// view) with the camera "skyCamera", variant 1 the near environment "near"
// with the directional shadow light "sun", mid distance 40, focus z 0 and
// focus range 30.

#include <cstdint>
#include <string>

#include "authoring/EnvironmentLibraryWriter.h"

// The sky wall's flat colour, packed with red in the low byte.
constexpr uint32_t kDemoSkyColor = 0xFFE0B070u;

EnvironmentLibraryDef DemoEnvironmentLibrary();

// Writes it below outDir; false with a reason in *error.
bool WriteDemoEnvironment(const std::string& outDir, std::string* error);
