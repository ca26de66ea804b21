#pragma once
// The local players. Until the players themselves exist, a player is only
// its active flag and its character choice. Nothing queues joins or leaves
// yet. Indices are 0..3.

#include "game/zavuzi/PlayerSlots.h"

// Once per frame: applies the queued leave and join requests of the four slots.
void ApplyQueuedPlayerChanges();

bool IsPlayerActive(int index);
// The lowest active index, -1 when no player is active.
int GetFirstActivePlayer();
// Set and clear the active flag (sign-in and the loss of a device).
void ActivatePlayer(int index);
void DeactivatePlayer(int index);
// Player 0's is the save's difficulty; the others' their slot's (0 at first).
int GetPlayerDifficulty(int index);
// Clamped to 0..2; player 0's also goes to the save.
void SetPlayerDifficulty(int index, int difficulty);

// The players, made at game start and freed at shutdown, and their views;
// nothing until the players exist.
void InitPlayers();
void ShutdownPlayers();
void LayoutPlayerViewports();
