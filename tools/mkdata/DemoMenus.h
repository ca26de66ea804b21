#pragma once
// The demo menus "Menus/Demo.qzmenu" and "Menus/Loading.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen: a full-screen backdrop in dark teal ("backdrop"), a
// title "title" in the default font, a button "play" over a slider
// "volume", each moving the focus to the other with the cursor keys, and
// "intro" (the title fading in over 12 frames) and "idle" (no data).
MenuFileDef DemoMenu();

// The loading overlay, without materials: a full-screen backdrop in deep
// purple ("backdrop", a text widget's background), a title "title" reading
// "Loading" and an empty text widget "tip" low on the screen (hidden by its
// alpha 0 until a tip plays in). Animations, all of alpha: "intro" fades
// the title in over 12 frames, "idle" pulses it over 60, "outro" fades it
// out over 12; "tipIntro" fades the tip in over 15 frames, "tipIdle" holds
// it for 240 and "tipOutro" fades it out over 15.
MenuFileDef DemoLoadingMenu();

// Writes outDir/Menus/Demo.qzmenu and Loading.qzmenu; false with a reason in *error.
bool WriteDemoMenus(const std::string& outDir, std::string* error);
