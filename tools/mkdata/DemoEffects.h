#pragma once
// The demo effects library "Effects/demo.qzefx".

#include <string>

#include "authoring/EffectsFileWriter.h"

// Effects: "Burst" (a ring of sparks at once, then a short spray from a box)
// and "Smoke" (a looping puff from a sphere, drawn with the flat material).
// A small animation block ("glow", a fading curve) rides along.
EffectsFileDef DemoEffects();

// Writes it as outDir/Effects/demo.qzefx; false with a reason in *error.
bool WriteDemoEffects(const std::string& outDir, std::string* error);
