#pragma once
// The demo level's scenes: "Models/Level1/1-1.qzscn", the level node
// "level1-1" whose first child "scenery" holds the ground under the demo
// level's tiles, two "mid_" nodes and a far tower (beyond the demo
// environment's mid distance of 40), then a second child "markers"; and
// the world's background "Models/Level1/cloud_bg.qzscn", a model node and
// its child, two white clouds. Every model is the demo box, the clouds'
// in their own colour.

#include <cstdint>
#include <string>

#include "authoring/SceneFileWriter.h"

// The clouds' flat colour, packed with red in the low byte.
constexpr uint32_t kDemoCloudColor = 0xFFF8F8F8u;

SceneFileDef DemoLevelSceneOneOne();
SceneFileDef DemoCloudBackground();

// Writes both below outDir; false with a reason in *error.
bool WriteDemoLevelScenes(const std::string& outDir, std::string* error);
