#pragma once
// The mode effects files "Effects/Modes/<Mode>.qzefx" and, for world 4,
// "Effects/Modes/<Mode>Techno.qzefx", for the modes Hyper to Extra: each has
// the nine effects the game asks for by role ("Trail", "Collect", "ModeUp",
// "ChallengeStart", "ChallengeComplete", "Bonk", "BlockImpact",
// "RunDustCloud", "RailDustCloud"), in a colour of its own that warms with
// the mode; the Techno ones are cooler.

#include <string>
#include <vector>

#include "authoring/EffectsFileWriter.h"

// The file names below the data directory, Hyper to Extra, then the Techno ones.
std::vector<std::string> DemoModeEffectsFiles();
// level 1 to 5; techno for world 4's.
EffectsFileDef DemoModeEffects(int level, bool techno);
// Writes all ten; false with a reason in *error.
bool WriteDemoModeEffects(const std::string& outDir, std::string* error);
