#pragma once
// The demo menu "Menus/Demo.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen: a full-screen backdrop in dark teal ("backdrop"), a
// title "title" in the default font, a button "play" over a slider
// "volume", each moving the focus to the other with the cursor keys, and
// "intro" (the title fading in over 12 frames) and "idle" (no data).
MenuFileDef DemoMenu();

// Writes outDir/Menus/Demo.qzmenu; false with a reason in *error.
bool WriteDemoMenus(const std::string& outDir, std::string* error);
