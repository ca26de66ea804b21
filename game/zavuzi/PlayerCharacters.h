#pragma once
// The character and costume each of the four players runs as. Until the
// players exist this is the choice alone. Main thread only.

#include <cstdint>

constexpr int kPlayerCount = 4;

// Nothing for a player outside 0 to 3, when there is no character list, when
// the character is not in it or has no costume, or when the player has this
// character and costume already. Otherwise stores them; for player 0 without
// doNotStore the choice is also stored in the save (any costume index is kept).
void SetPlayerCharacter(int player, uint32_t character, uint32_t costume, bool doNotStore);
// 0 for a player outside 0 to 3.
uint32_t GetPlayerCharacter(int player);
uint32_t GetPlayerCostume(int player);
