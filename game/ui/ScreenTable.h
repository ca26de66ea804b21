#pragma once
// The screen objects by id: one static object per screen, constructed at
// program start in id order. Id 18 has none.

#include "game/ui/MenuId.h"

class MenuScreen;

// The screen of an id; null for 18 and for ids outside 0..23.
MenuScreen* GetScreen(MenuId id);
// Puts screen at id in place of the one there and returns that one; tests
// stand screens of their own in (at id 7 a GameScreen). Not while the screen
// stack is set up; nothing for 18 and for ids outside 0..23.
MenuScreen* ReplaceScreen(MenuId id, MenuScreen* screen);
