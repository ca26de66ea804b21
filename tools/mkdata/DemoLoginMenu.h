#pragma once
// The online question "Menus/login.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark green backdrop: the question "question"
// ("Go online?"), the answers "yes" (left of centre) and "no" (right), each
// over its own amber bar "selectYes" and "selectNo", and "connectingText"
// ("Connecting..."), faded out. Animations: "intro" fades the whole menu in
// over 20 frames, "idle" pulses the question over 60, "connecting" pulses its
// label over 40, "outro" fades the menu out over 12.
MenuFileDef LoginMenu();

// Writes it into outDir/Menus; false with a reason in *error.
bool WriteDemoLoginMenu(const std::string& outDir, std::string* error);
