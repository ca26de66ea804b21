#pragma once
// The title splash "Menus/Splash.qzmenu" and the running figure it nests,
// "Menus/SplashRun.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen: a full-screen backdrop in deep red ("backdrop"), the
// title "title", the prompts "buttonsDefault" ("Press any key") and
// "buttonsController" ("Press Start"), and a sub-menu widget "runner" with
// the running figure. Animations, of the title's alpha: "introSplash" fades
// it in over 30 frames, "idle" pulses it over 60, "outroSplash" fades it
// out over 30.
MenuFileDef SplashMenu();
// A yellow 64 x 64 square ("figure") whose "mgRun" pulses its alpha over 20 frames.
MenuFileDef SplashRunMenu();

// Writes both files into outDir/Menus; false with a reason in *error.
bool WriteDemoSplashMenus(const std::string& outDir, std::string* error);
