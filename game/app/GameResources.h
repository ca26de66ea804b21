#pragma once
// The game's own resource types, the extra-content package and the resource
// pools. Nothing is registered yet.

// At game start-up, after the game beat clock; released at shutdown.
void RegisterGameResourceTypes();
void ReleaseGameResources();
