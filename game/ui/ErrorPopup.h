#pragma once
// The popups above every screen. Until their menus exist no popup is ever
// shown; the engine's queued error boxes still hold the input.

namespace ErrorPopup {

// True while a popup is up or an engine error box is queued.
bool IsBlockingInput();

}  // namespace ErrorPopup

// Once per fixed step, and while a screen loads with the loading overlay's time.
void UpdatePopups(float dt);
// In the frame's 2D pass, after the screen's overlay and the debug page.
void DrawPopups();
