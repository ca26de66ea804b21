#pragma once
// The options screen's "Menus/Options.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark teal backdrop with the title "Options" and
// three page groups. "optionsPage" (faded out in the file) holds the
// buttons "HowToPlay" (event 26), "Controls" (32), "Settings" (31),
// "Credits" (23) and "Back" (3), 280 x 48 at x = 640 from y = 200, 70 pixels
// apart, the cursor keys moving along them, each with a 24 x 40 amber bar
// at x = 460, "select" + its name. "howToPlayPage" (faded out) holds the
// four sub-pages, each a 600 x 280 picture "howto<n>a" centred at
// (640, 330) in its own colour (red, green, blue, yellow) and a caption
// "howto<n>b" under it, and the text "pageNumber"; "controlsPage" (faded
// out) a list of the keys. The prompts "buttonsDefault" and
// "buttonsController" are at the bottom. Animations: "introOptions" fades
// the options page in over 20 frames and "introQuick" over 6,
// "outroOptions" out over 12; "introHowToPlay", "outroHowToPlay",
// "introControls" and "outroControls" do the same to their pages;
// "idleOptions" pulses the title, "idleHowToPlay" the page number and
// "idleControls" the controls' heading, each over 60 frames.
MenuFileDef OptionsMenu();

// The picture colours of the how-to-play sub-pages 1 to 4, packed RGBA.
uint32_t DemoHowToPageColor(int page);

// Writes the file into outDir/Menus; false with a reason in *error.
bool WriteDemoOptionsMenu(const std::string& outDir, std::string* error);
