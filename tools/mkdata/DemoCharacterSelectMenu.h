#pragma once
// "Menus/CharacterSelect.qzmenu", the character select screen, and the
// selector and platform images of every demo costume.

#include <string>

#include "authoring/MenuFileWriter.h"
#include "authoring/TextureFileWriter.h"

// A light grey 1280 x 720 backdrop with the title "Choose your runner",
// the "ProceduralImage" widgets "characterSelector" (160 x 240, centred at
// (400, 330)) and "characterPlatform" (320 x 60 under it), the costume
// names "costume1" to "costume9" in a column at x = 900 from y = 150, 44
// apart, the "new" badge, "confirmText", "confirmButton1", "confirmButton2"
// and the prompts "buttonsDefault" and "buttonsController". Animations:
// "intro" and "outro" fade the menu over 12 frames, "idle" has no data,
// "cycleCharacter" fades the selector in over 8 frames.
MenuFileDef DemoCharacterSelectMenu();
// The backdrop's colour, packed RGBA.
uint32_t DemoCharacterSelectBackdrop();
// An opaque image of one colour.
TextureFileDef DemoCharacterImage(int width, int height, uint32_t color);

// Writes the menu into outDir/Menus and every demo costume's selector and
// platform image at the names its record gives; false with a reason in *error.
bool WriteDemoCharacterSelectMenu(const std::string& outDir, std::string* error);
