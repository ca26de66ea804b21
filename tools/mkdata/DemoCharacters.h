#pragma once
// The base character list "Gameplay/characters.charlist": the demo
// character in slot 0 with two costumes.

#include <string>

#include "authoring/CharacterListWriter.h"

CharlistFileDef DemoCharacterList();
// Writes it below outDir; false with a reason in *error.
bool WriteDemoCharacters(const std::string& outDir, std::string* error);
