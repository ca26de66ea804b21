#pragma once
// The demo level "Gameplay/Level1/1-1.challenge": three ground tiles (x 0 to
// 48) with a rail above the second, the start marker, coins at distinct x,
// an obstacle, a checkpoint and the end beat, which opens level 2 (index 1)
// of world 0, every object at difficulty 0 and spawn time 0. No music is
// named.

#include <string>

#include "authoring/ChallengeWriter.h"

ChallengeDef DemoLevelOneOne();

// Writes it below outDir; false with a reason in *error.
bool WriteDemoLevels(const std::string& outDir, std::string* error);
