#pragma once
// The key palace unlock "Menus/KeyPalaceUnlock.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen: a dark backdrop ("backdrop"); for each main world i
// = 1 .. 5 a full-screen background "BackgroundWorld<i>" and a key palace
// picture in front of it, "ForegroundWorld<i>", in that world's colours;
// the title "title" ("Key palace unlocked!") and the prompts
// "buttonsDefault" ("Press Space") and "buttonsController" ("Press A").
// Animations, of the title's alpha: "intro" fades it in over 30 frames,
// "idle" pulses it over 60, "outro" fades it out over 30.
MenuFileDef KeyPalaceUnlockMenu();

// Writes it into outDir/Menus; false with a reason in *error.
bool WriteDemoKeyPalaceMenu(const std::string& outDir, std::string* error);
