#pragma once
// The local players. Nothing queues joins or leaves yet.

// Once per frame: applies the queued leave and join requests of the four slots.
void ApplyQueuedPlayerChanges();
