#pragma once
// "Menus/Credits.qzmenu", the credits screen.

#include <string>

#include "authoring/MenuFileWriter.h"

// The frames of the credits' "idle": the roll takes this long (plus one frame).
constexpr int kDemoCreditsIdleFrames = 600;

// A 1280 x 720 screen on a pale backdrop (the credits are black): the
// scroll box "creditsText" (a "ScrollBox", 760 x 720 in the middle of the
// screen, its origin at its top left: screen x 260), the prompts "buttonsDefault" and "buttonsController" at the
// bottom. Animations: "intro" and "outro" fade the whole menu over 12
// frames, "idle" holds the backdrop for kDemoCreditsIdleFrames.
MenuFileDef DemoCreditsMenu();

// Writes the menu into outDir/Menus; false with a reason in *error.
bool WriteDemoCreditsMenu(const std::string& outDir, std::string* error);
