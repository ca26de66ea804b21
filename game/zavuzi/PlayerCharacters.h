#pragma once
// The character and costume each of the four players runs as. Until the
// players exist this is the choice alone. Main thread only.

#include <cstdint>

constexpr int kPlayerCount = 4;

// Nothing for a player outside 0 to 3, when there is no character list, when
// the character is not in it or has no costume, or when the player has this
// character and costume already. Otherwise stores them; for player 0 without
// doNotStore the choice is also handed to the store hook (any costume index is kept).
void SetPlayerCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore);
// 0 for a player outside 0 to 3.
uint32_t GetPlayerCharacter(int player);
uint32_t GetPlayerCostume(int player);

// Where player 0's choice is kept: the save game sits above the players and
// installs itself here when it starts. Null: the choice is not kept.
using CharacterStoreHook = void (*)(uint32_t character, uint32_t costume);
void SetCharacterStoreHook(CharacterStoreHook hook);
