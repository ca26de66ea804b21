#pragma once
// Follows up the answers about the storage device outside the splash screen.
// Nothing sends it out of Idle yet.

namespace ProfileStorageMachine {

// Once per frame, whatever screen is current.
void Update();

}  // namespace ProfileStorageMachine
