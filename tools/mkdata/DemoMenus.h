#pragma once
// The demo menus "Menus/Demo.qzmenu" and "Menus/Loading.qzmenu", and the
// popups' menus.

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen: a full-screen backdrop in dark teal ("backdrop"), a
// title "title" in the default font, a button "play" over a slider
// "volume", each moving the focus to the other with the cursor keys, and
// "intro" (the title fading in over 12 frames) and "idle" (no data).
MenuFileDef DemoMenu();

// "Menus/Error.qzmenu": a dark blue 760 x 320 panel ("panel") in the middle
// with the message "errorTextField" (empty, white), under it the prompts
// "buttonsDefault1" (Return), "buttonsDefault2" (Return / Esc),
// "buttonsController1" (A) and "buttonsController2" (A / B) on the left and
// "inputGeneral" (OK) and "inputChoices" (Yes / No) on the right; "intro"
// fades the whole menu in over 12 frames, "outro" out, "idle" has no data.
MenuFileDef ErrorMenu();
// "Menus/AutoSaveLoad.qzmenu": an orange 48 x 48 square ("icon") near the
// bottom right corner, whose "save" pulses its alpha over 40 frames.
MenuFileDef AutoSaveLoadMenu();

// The loading overlay, without materials: a full-screen backdrop in deep
// purple ("backdrop", a text widget's background), a title "title" reading
// "Loading" and an empty text widget "tip" low on the screen (hidden by its
// alpha 0 until a tip plays in). Animations, all of alpha: "intro" fades
// the title in over 12 frames, "idle" pulses it over 60, "outro" fades it
// out over 12; "tipIntro" fades the tip in over 15 frames, "tipIdle" holds
// it for 240 and "tipOutro" fades it out over 15.
MenuFileDef DemoLoadingMenu();

// "Menus/RetroTransition.qzmenu", the warp to a retro level: a white
// full-screen image ("flash", alpha 0) that its "intro" flashes up and away
// over 60 frames, the end of which ends the warp.
MenuFileDef RetroTransitionMenu();

// Writes the five files into outDir/Menus; false with a reason in *error.
bool WriteDemoMenus(const std::string& outDir, std::string* error);
