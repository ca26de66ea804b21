#pragma once
// What the error popup, the autosave indicator and their menus' life share.

class Menu;
class MenuResource;

struct PopupMenus {
    MenuResource* errorResource = nullptr;     // a reference, from LoadPopupMenus
    MenuResource* autosaveResource = nullptr;  // a reference, from LoadPopupMenus
    Menu* popup = nullptr;                     // owned, built once its resource is ready
    Menu* autosave = nullptr;                  // owned, built once its resource is ready
};
PopupMenus& GetPopupMenus();

// Called once the menu is built: it shows what was raised before.
void OnErrorPopupMenuBuilt();
void OnAutosaveMenuBuilt();
// The fixed step of each, once its menu exists.
void UpdateErrorPopup(float dt);
void UpdateAutosaveIndicator(float dt);
