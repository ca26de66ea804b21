#pragma once
// The demo level's scenes: "Models/Level1/1-1.qzscn", the level node
// "level1-1" whose first child "scenery" holds the ground under the demo
// level's tiles, two "mid_" nodes and a far tower (beyond the demo
// environment's mid distance of 40), then a second child "markers"; and
// the world's background "Models/Level1/cloud_bg.qzscn", one model node.
// Every model is the demo box.

#include <string>

#include "authoring/SceneFileWriter.h"

SceneFileDef DemoLevelSceneOneOne();
SceneFileDef DemoCloudBackground();

// Writes both below outDir; false with a reason in *error.
bool WriteDemoLevelScenes(const std::string& outDir, std::string* error);
