#pragma once
// The autosave indicator: a small animated icon shown while the save game is
// being written. Until the HUD's menus exist it is only its visible state.
// Main thread only.

namespace AutosaveIndicator {

// Shows the indicator and plays its looping "save" animation.
void Show();
// Stops the loop, so that the indicator hides when the animation ends.
void Finish();
// Shown and not yet finished.
bool IsShown();

}  // namespace AutosaveIndicator
