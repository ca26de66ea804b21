#pragma once
// The popups above every screen. Until their menus exist no popup is ever
// shown; the engine's queued error boxes still hold the input.

namespace ErrorPopup {

// True while a popup is up or an engine error box is queued.
bool IsBlockingInput();
// Shows notice n on top of the others (1: signed out, 2: save failed,
// 3: storage lost).
void ShowNotice(int notice);

}  // namespace ErrorPopup

// The popups' menus, loaded at game start-up and freed at shutdown.
void LoadPopupMenus();
void FreePopupMenus();
// Once per fixed step, and while a screen loads with the loading overlay's time.
void UpdatePopups(float dt);
// In the frame's 2D pass, after the screen's overlay and the debug page.
void DrawPopups();
