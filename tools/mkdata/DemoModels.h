#pragma once
// The demo model "Models/demo.qzmod": a unit box of 24 vertices (position
// and normal per face) and 36 indices, one mesh on an orange material of
// the flat shader.

#include <string>

#include "authoring/ModelFileWriter.h"

// The box's single part, with its vertices half an edge from the origin.
ModelPartDef DemoBoxPart(float half);
ModelFileDef DemoModel();

// Writes it as outDir/Models/demo.qzmod; false with a reason in *error.
bool WriteDemoModels(const std::string& outDir, std::string* error);
