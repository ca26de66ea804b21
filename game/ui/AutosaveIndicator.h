#pragma once
// The autosave indicator: the looping "save" animation of
// "Menus/AutoSaveLoad.qzmenu" shown while the save game is being written.
// Its menu is built with the popups' (game/ui/ErrorPopup.h). Main thread only.

class Menu;

enum AutosaveState : int {
    kAutosaveHidden = 0,
    kAutosaveShowing = 1,
    kAutosaveFinishing = 2,
};

namespace AutosaveIndicator {

// From hidden: plays "save" looped. Ignored while showing or finishing.
void Show();
// From showing: the current loop of "save" plays to its end, then the
// indicator hides; hidden at once without "save" or before its menu exists.
void Finish();
// Shown and not yet finished.
bool IsShown();
AutosaveState GetState();

}  // namespace AutosaveIndicator
