#pragma once
// The world-4 boss's demo files: its robot "Models/Characters/BossTechno.charanim"
// (a box, sets 500 to 508), its two beams "Models/Characters/bs_beam.qzscn"
// and "bs_beam2.qzscn" (a long thin box each, the model at record 0) and the
// world's beat effects "Effects/Beats/level4.qzefx" with "bossShoot".

#include <string>

#include "authoring/CharacterAnimWriter.h"
#include "authoring/EffectsFileWriter.h"
#include "authoring/SceneFileWriter.h"

CharanimFileDef DemoGearsBossAnim();
// variant 0 or 1: the two beams differ in thickness.
SceneFileDef DemoGearsBossBeam(int variant);
EffectsFileDef DemoGearsBossEffects();

bool WriteDemoGearsBoss(const std::string& outDir, std::string* error);
