#pragma once
// The world-1 boss's demo files: its body "Models/Characters/Boss2.charanim"
// (a three-bone swimmer with one clip for each of its sets, 200 to 207) and
// the world's beat effects "Effects/Beats/level2.qzefx" ("BossRail",
// "BossFan", "BossShoot", "BossKick" and "waterSplash").

#include <string>

#include "authoring/CharacterAnimWriter.h"
#include "authoring/EffectsFileWriter.h"

CharanimFileDef DemoWatersBossAnim();
EffectsFileDef DemoWatersBossEffects();
// Writes both below outDir; false with a reason in *error.
bool WriteDemoWatersBoss(const std::string& outDir, std::string* error);
