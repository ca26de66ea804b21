#pragma once
// The demo scene "Scenes/demo.qzscn": the demo box model (embedded) on a
// model node, a point light above it and a camera looking at it.

#include <string>

#include "authoring/SceneFileWriter.h"

SceneFileDef DemoScene();

// Writes it as outDir/Scenes/demo.qzscn; false with a reason in *error.
bool WriteDemoScenes(const std::string& outDir, std::string* error);
