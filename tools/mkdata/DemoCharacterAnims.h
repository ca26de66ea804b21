#pragma once
// The demo character's animation files, one per costume of the demo
// character list: "Characters/MarshalGlimmer.charanim" and
// "Characters/MarshalGlimmerNight.charanim". Each holds a 13-bone runner
// (feet on bones 5 and 12, the trail anchors) with a looping or one-shot
// bone clip for every animation set the player plays, collision boxes for
// the sets that touch beats, and its mode-effect name.

#include <string>

#include "authoring/CharacterAnimWriter.h"

// costume 0 is the classic look, 1 the night run.
CharanimFileDef DemoCharacterAnim(int costume);
// Writes both below outDir; false with a reason in *error.
bool WriteDemoCharacterAnims(const std::string& outDir, std::string* error);
