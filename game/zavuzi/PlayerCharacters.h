#pragma once
// The character and costume each of the four players runs as. A change
// swaps the runner's character resource; the character itself is loaded at
// the next level load. Main thread only.

#include <cstdint>

#include "game/levels/PlayerFacts.h"

// Nothing for a player outside 0 to 3, when there is no character list, when
// the character is not in it, when the costume is not one of the
// character's (the choice may come from a save file), or when the player has
// this character and costume already. Otherwise the runner lets its
// character and resource go, takes the costume's resource and is marked not
// loaded; player 0's choice is also stored in the save data unless doNotStore.
void SetPlayerCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore);
// 0 for a player outside 0 to 3.
uint32_t GetPlayerCharacter(int player);
uint32_t GetPlayerCostume(int player);
// The name of the player's character in the list ("" without one).
const char* GetPlayerCharacterName(int player);
