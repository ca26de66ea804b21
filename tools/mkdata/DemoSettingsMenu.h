#pragma once
// The settings screen's "Menus/Settings.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark indigo backdrop with the title "Settings"
// and nine rows from y = 130, 50 pixels apart, each with a 24 x 36 amber
// bar at x = 160 that marks the focused row ("select" + the row's widget
// name with its first letter in upper case): the sliders "sfxVol" and
// "musicVol" (amber filled part, grey empty part, white knob, 300 x 24 at
// x = 890) beside their labels, then the buttons "Vibration" (event 15),
// "fullscreen", "fullscreenSize", "windowSize", "depthOfField", "retina"
// and "vsync" (460 x 40 at x = 430). The toggles' 60 x 36 green squares
// "vibrationToggle", "fullscreenToggle", "depthToggle", "retinaToggle"
// and "vsyncToggle" sit at x = 890 on their rows, the texts
// "fullscreenSettings" and "windowSettings" there on theirs. The cursor
// keys move up and down the column. The prompts "buttonsDefault" and
// "buttonsController" are at the bottom. Animations: "introSettings" fades
// the menu in over 20 frames, "idleSettings" pulses the title over 60,
// "outroSettings" fades the menu out over 12.
MenuFileDef SettingsMenu();

// The screen position (1280 x 720, (0, 0) top left) of a widget's centre;
// false when the menu has no widget of that name.
bool DemoSettingsWidgetCentre(const char* name, float* x, float* y);

// Writes the file into outDir/Menus; false with a reason in *error.
bool WriteDemoSettingsMenu(const std::string& outDir, std::string* error);
