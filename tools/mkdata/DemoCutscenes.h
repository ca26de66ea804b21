#pragma once
// The cutscenes: "Models/Cutscenes/Opening.qzscn", "Level1.qzscn" to
// "Level5.qzscn" and "Finale.qzscn", each the demo box on a model node that
// rises through the scene (its bone channel gives the scene's length: two
// seconds for the opening, four for the others) under a camera two units
// in front of it; and the grime laid over them, "Textures/mainMenuGrime.qztex":
// white, which the multiply leaves alone, with a dark scratch down the middle.

#include <string>

#include "authoring/SceneFileWriter.h"
#include "authoring/TextureFileWriter.h"

// Frames of the bone channel of cutscene 0 to 6 (the scene lasts one more, at 60 a second).
int DemoCutsceneLastFrame(int number);
SceneFileDef DemoCutscene(int number);
// 64 x 32; texel columns 31 and 32 are the scratch.
TextureFileDef DemoCutsceneGrime();

// Writes them below outDir; false with a reason in *error.
bool WriteDemoCutscenes(const std::string& outDir, std::string* error);
