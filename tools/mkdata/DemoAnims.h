#pragma once
// The demo animation "Anims/demo.qzanim": one clip of each common kind.

#include <string>

#include "authoring/AnimFileWriter.h"

// Clips: "spin" (a looping turn about y, 60 frames), "pulse" (an alpha curve
// that holds, eases and falls), "blink" (visibility switched by frame) and
// "wave" (a two-bone arm, the forearm scale-compensated).
AnimFileDef DemoAnimation();

// Writes it as outDir/Anims/demo.qzanim; false with a reason in *error.
bool WriteDemoAnims(const std::string& outDir, std::string* error);
