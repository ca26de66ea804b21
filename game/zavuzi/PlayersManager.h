#pragma once
// The local players. Until the players themselves exist, a player is only
// its active flag and its character choice. Nothing queues joins or leaves
// yet. Indices are 0..3.

constexpr int kMaxPlayers = 4;

// Once per frame: applies the queued leave and join requests of the four slots.
void ApplyQueuedPlayerChanges();

bool IsPlayerActive(int index);
// Set and clear the active flag (sign-in and the loss of a device).
void ActivatePlayer(int index);
void DeactivatePlayer(int index);

// The player's character slot and costume position; 0, 0 at start.
int GetPlayerCharacter(int index);
int GetPlayerCostume(int index);
// Nothing without a character list, for a character outside it or without
// costumes, or for the choice the player already has; otherwise the choice
// is stored (any costume index). doNotSave: the choice is not meant for the
// save data.
void SetPlayerCharacter(int index, int character, int costume, bool doNotSave);
