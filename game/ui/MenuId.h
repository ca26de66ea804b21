#pragma once
// Screen ids: the index of a screen in the screen table.

using MenuId = int;

enum : MenuId {
    kMenuBoot = 0,
    kMenuProducts = 1,
    kMenuSplash = 2,
    kMenuMainMenu = 3,
    kMenuWorldMap = 4,
    kMenuLevelMap = 5,
    kMenuCutscene = 6,
    kMenuGame = 7,
    kMenuLevelResults = 8,
    kMenuTitle = 9,
    kMenuCredits = 10,
    kMenuOptions = 11,
    kMenuStats = 12,
    kMenuSettings = 13,
    kMenuRewards = 14,
    kMenuLeaderboards = 15,
    kMenuKeyPalaceUnlock = 16,
    kMenuCharacterUnlocked = 17,
    kMenuUnused = 18,  // no screen has this id
    kMenuBrightness = 19,
    kMenuAutosaveNotification = 20,
    kMenuCharacterSelect = 21,
    kMenuMetronomeTest = 22,
    kMenuLogin = 23,
    kMenuNone = 24,  // no screen; also the size of the table
};
