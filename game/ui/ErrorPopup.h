#pragma once
// The popups above every screen. Until their menus exist no popup is ever
// shown; the engine's queued error boxes still hold the input.

namespace ErrorPopup {

// True while a popup is up or an engine error box is queued.
bool IsBlockingInput();
// Shows the notice of that id, or queues it while another popup is up.
// Notice 10 tells that a controller was disconnected. Nothing is shown
// until the popup menus exist.
void ShowNotice(int id);
// The popup's accept and decline; they act only in its idle state, so
// nothing happens while no popup is shown.
void Accept();
void Decline();
// keyboard: the keyboard prompts (false: the controller's); nothing while
// the popup has no menu.
void RefreshButtonPrompts(bool keyboard);

}  // namespace ErrorPopup

// Once per fixed step, and while a screen loads with the loading overlay's time.
void UpdatePopups(float dt);
// In the frame's 2D pass, after the screen's overlay and the debug page.
void DrawPopups();
