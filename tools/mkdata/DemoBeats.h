#pragma once
// The demo level's beat libraries and the scenes of their parts:
//   "Gameplay/Beats/common.beatlib": what every level needs and what the end
//     of a level looks up by name: the start marker "LevelStart" (29), the
//     end beat "LevelEnd" (30), "EndCannon" (58), "EndCannonBase" (31),
//     "EndTarget" (59), the scenery balloon "Balloon1" (57), the checkpoint
//     "CheckPoint" (33) and its companion "CheckPoint_Companion" (34);
//   "Gameplay/Beats/level1.beatlib", world 0's: the coin "Gold" (18) and the
//     obstacle "Obstacle" (21).
// Both use the demo effects "Effects/demo.qzefx". The parts are the demo
// box on a model node: "Scenes/Beats/block.qzscn", and "Scenes/Beats/gold.qzscn"
// at half its size; the other slots are "none.yet".

#include <string>

#include "authoring/BeatLibraryWriter.h"
#include "authoring/SceneFileWriter.h"

BeatLibraryDef DemoCommonBeats();
BeatLibraryDef DemoLevel1Beats();
// The part scene of a model node of that name, scaled by scale.
SceneFileDef DemoBeatScene(const char* name, float scale);

// Writes the two libraries and the part scenes below outDir; false with a reason in *error.
bool WriteDemoBeats(const std::string& outDir, std::string* error);
