/*
 * Holds the game's screen objects and the table that turns a MenuId into one of them. GetScreen
 * reads a slot and ReplaceScreen swaps one, both behind the same range check. The table only
 * borrows its pointers: the static objects defined here last for the whole run, while a screen
 * swapped in stays its caller's and has to outlive its time in the table.
 */
#include "game/ui/ScreenTable.h"

#include "game/ui/AutosaveNotificationScreen.h"
#include "game/ui/BootScreen.h"
#include "game/ui/BrightnessAdjustScreen.h"
#include "game/ui/ChallengeEnd1PScreen.h"
#include "game/ui/CharacterSelectScreen.h"
#include "game/ui/CharacterUnlockedScreen.h"
#include "game/ui/CreditsScreen.h"
#include "game/ui/CutsceneScreen.h"
#include "game/ui/EmptyScreen.h"
#include "game/ui/GameScreen.h"
#include "game/ui/KeyPalaceUnlockScreen.h"
#include "game/ui/LeaderboardsScreen.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/LoginScreen.h"
#include "game/ui/MainMenuAltScreen.h"
#include "game/ui/MetronomeTestScreen.h"
#include "game/ui/OptionsScreen.h"
#include "game/ui/ProductsScreen.h"
#include "game/ui/RewardsScreen.h"
#include "game/ui/SettingsScreen.h"
#include "game/ui/SplashScreen.h"
#include "game/ui/StatsScreen.h"
#include "game/ui/TitleScreen.h"
#include "game/ui/WorldMapScreen.h"

namespace {
// Defined here, in id order, so that they are constructed in that order.
BootScreen g_bootScreen;
ProductsScreen g_productsScreen;
SplashScreen g_splashScreen;
MainMenuAltScreen g_mainMenuScreen;
WorldMapScreen g_worldMapScreen;
LevelMapScreen g_levelMapScreen;
CutsceneScreen g_cutsceneScreen;
GameScreen g_gameScreen;
ChallengeEnd1PScreen g_levelResultsScreen;
TitleScreen g_titleScreen;
CreditsScreen g_creditsScreen;
OptionsScreen g_optionsScreen;
StatsScreen g_statsScreen;
SettingsScreen g_settingsScreen;
RewardsScreen g_rewardsScreen;
LeaderboardsScreen g_leaderboardsScreen;
KeyPalaceUnlockScreen g_keyPalaceUnlockScreen;
CharacterUnlockedScreen g_characterUnlockedScreen;
BrightnessAdjustScreen g_brightnessScreen;
AutosaveNotificationScreen g_autosaveNotificationScreen;
CharacterSelectScreen g_characterSelectScreen;
MetronomeTestScreen g_metronomeTestScreen;
LoginScreen g_loginScreen;

// The position is the id, so this order has to follow MenuId: leaving an entry out would shift the
// later screens to wrong ids. The null at 18 is what keeps id 19 on the brightness screen.
MenuScreen* g_screens[kMenuNone] = {
    &g_bootScreen,
    &g_productsScreen,
    &g_splashScreen,
    &g_mainMenuScreen,
    &g_worldMapScreen,
    &g_levelMapScreen,
    &g_cutsceneScreen,
    &g_gameScreen,
    &g_levelResultsScreen,
    &g_titleScreen,
    &g_creditsScreen,
    &g_optionsScreen,
    &g_statsScreen,
    &g_settingsScreen,
    &g_rewardsScreen,
    &g_leaderboardsScreen,
    &g_keyPalaceUnlockScreen,
    &g_characterUnlockedScreen,
    nullptr,
    &g_brightnessScreen,
    &g_autosaveNotificationScreen,
    &g_characterSelectScreen,
    &g_metronomeTestScreen,
    &g_loginScreen,
};

// kMenuNone is the size of the table as well as the "no screen" id, so it is outside itself.
bool InTable(MenuId id) { return id >= 0 && id < kMenuNone; }
}  // namespace

MenuScreen* GetScreen(MenuId id) { return InTable(id) ? g_screens[id] : nullptr; }

// A null result means a refused id or a slot that was already empty. Passing the returned pointer
// back in for the same id restores the table.
MenuScreen* ReplaceScreen(MenuId id, MenuScreen* screen) {
    if (!InTable(id) || id == kMenuUnused) return nullptr;
    MenuScreen* previous = g_screens[id];
    g_screens[id] = screen;
    return previous;
}
