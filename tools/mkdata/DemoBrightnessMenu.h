#pragma once
// "Menus/BrightnessAdjust.qzmenu", the brightness screen.

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a black backdrop: the title, a ramp of five grey
// squares from black to white to judge the picture by, the one focusable
// widget, the button "brightness" with its amber highlight
// "selectbrightness", and the prompt groups "buttonsBoot" and "buttonsMenu"
// (what the keys do on the way into the game and from the menus) over the
// key legends "buttonsDefault", "buttonsController" (boot) and
// "buttonsDefault2", "buttonsController2" (menus). Animations: "intro" and
// "outro" fade the whole menu over 12 frames, "idle" pulses the title over 60.
MenuFileDef DemoBrightnessMenu();

// Writes the menu into outDir/Menus; false with a reason in *error.
bool WriteDemoBrightnessMenu(const std::string& outDir, std::string* error);
