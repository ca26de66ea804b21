#pragma once
// "Menus/CharacterUnlocked.qzmenu", the character unlocked screen.

#include <cstdint>
#include <string>

#include "authoring/MenuFileWriter.h"

// A dark blue 1280 x 720 backdrop with the title "New runner unlocked!",
// and for each character prefix ("nsr", "dpl", "gtf", "retroMG", "hx",
// "clg") its card: "<prefix>Background" (400 x 300 centred at (640, 340) in
// the character's colour), "<prefix>Shadow" (a darker 160 x 24 bar under
// the icon), "<prefix>Icon" (a white 120 x 120 square) and "<prefix>Name"
// (the name under the card); the prompts "buttonsDefault" and
// "buttonsController". Animations: "intro" fades the menu in over 60
// frames (past the frame of its sound), "idle" has no data, "outro" fades
// it out over 12.
MenuFileDef DemoCharacterUnlockedMenu();
// The backdrop's colour and a prefix's card colour, packed RGBA (0 for an
// unknown prefix).
uint32_t DemoCharacterUnlockedBackdrop();
uint32_t DemoUnlockedCardColor(const std::string& prefix);

// Writes the file into outDir/Menus; false with a reason in *error.
bool WriteDemoCharacterUnlockedMenu(const std::string& outDir, std::string* error);
