#pragma once
// The world-3 boss's demo files: its machine "Models/Characters/BossPipes.charanim"
// (a box with one clip for each of its sets, 400 to 406), the villain riding
// it "Models/Characters/BossPipesGrubbleWick.charanim" (a smaller box, sets
// 407 to 412) and the world's beat effects "Effects/Beats/level5.qzefx" ("BossTube", "BossShoot",
// "BossHit1", "BossHit2" and "BossHit3").

#include <string>

#include "authoring/CharacterAnimWriter.h"
#include "authoring/EffectsFileWriter.h"

CharanimFileDef DemoCyberBossAnim();
CharanimFileDef DemoCyberBossRiderAnim();
EffectsFileDef DemoCyberBossEffects();
// Writes both below outDir; false with a reason in *error.
bool WriteDemoCyberBoss(const std::string& outDir, std::string* error);
