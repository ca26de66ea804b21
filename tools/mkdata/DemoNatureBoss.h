#pragma once
// The world-2 boss's demo files: its body "Models/Characters/Boss3.charanim"
// (a three-bone walker with one clip for each of its sets, 300 to 317) and
// the world's beat effects "Effects/Beats/level3.qzefx" ("BossShoot",
// "BossKick" and "BossSaw").

#include <string>

#include "authoring/CharacterAnimWriter.h"
#include "authoring/EffectsFileWriter.h"

CharanimFileDef DemoNatureBossAnim();
EffectsFileDef DemoNatureBossEffects();
// Writes both below outDir; false with a reason in *error.
bool WriteDemoNatureBoss(const std::string& outDir, std::string* error);
