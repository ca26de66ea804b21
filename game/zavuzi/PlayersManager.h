#pragma once
// The local players. Nothing queues joins or leaves yet, and there are no
// player objects.

// At game start-up and shutdown.
void InitPlayers();
void ShutdownPlayers();
// Once per frame: applies the queued leave and join requests of the four slots.
void ApplyQueuedPlayerChanges();
// Splits the game viewport among the active players' views.
void LayoutPlayerViewports();
