#pragma once
// The in-level heads-up display. Until its menus exist it keeps what it was
// last asked to show, per player (only player 0's counters are shown).
// Main thread only.

#include <cstdint>

namespace Hud {

// The counters of player 0 to 3; other players are ignored.
void SetScore(int player, int32_t score);
void SetGold(int player, int32_t gold);
void SetKeys(int player, int32_t keys);
// The player's remaining lives.
void SetLives(int player, int32_t lives);
// Shows points floating above the player's head.
void ShowScorePopup(int player, int32_t points);
// Shows the dance bonus banner of a finished dance.
void ShowDanceBonus(int player);
// The counts the retro results display shows, before and after this run.
void SetRetroWinCounts(int previous, int now);
// Shows the popup of reward 0 to 89 with its text, unless a reward popup is
// already showing.
void ShowRewardPopup(int reward);
// Shows the player's new mode level.
void ShowMode(int player, uint32_t level);

// What was last shown; 0 before anything.
struct Shown {
    int32_t score;
    int32_t gold;
    int32_t keys;
    int32_t popupPoints;  // the last score popup
    int popupCount;       // score popups shown so far
    uint32_t mode;        // the last mode level shown
    int modeCount;        // mode levels shown so far
    int32_t lives;
    int danceBonusCount;  // dance bonus banners shown so far
};
Shown GetShown(int player);
void GetRetroWinCounts(int* previous, int* now);
// Forgets everything shown.
void ClearShown();

// For tests: told of every reward ShowRewardPopup is asked to show; null for none.
using RewardPopupObserver = void (*)(int reward);
void SetRewardPopupObserver(RewardPopupObserver observer);
// For tests: told of every mode level ShowMode is asked to show; null for none.
using ModeObserver = void (*)(int player, uint32_t level);
void SetModeObserver(ModeObserver observer);

}  // namespace Hud

namespace Hud {
// Makes the HUD's menus at game start; nothing until they exist.
void Init();
}  // namespace Hud

namespace Hud {
// Player 0's treasure coin icon: "coinFull" when the level's treasure is
// held, else "coinEmpty"; other players are ignored.
void SetCoin(int player, bool hasTreasure);
// The last icon asked for player 0; false before anything.
bool IsCoinShownFull();
// Shows the popup of a costume the treasure unlocked.
void ShowCostumePopup(int character, int costume);
// For tests: told of every costume ShowCostumePopup is asked to show; null for none.
using CostumePopupObserver = void (*)(int character, int costume);
void SetCostumePopupObserver(CostumePopupObserver observer);
}  // namespace Hud

class Resource;

namespace Hud {
// Opens the tutorial panel made from a menu resource (a level's "qzmenu").
// Until the panels exist the HUD keeps the last one asked for.
void ShowTutorialPrompt(Resource* menu);
// Moves the panel made from menu to (x, y) in the 1280 x 720 layout.
void SetTutorialPromptPosition(Resource* menu, float x, float y);

// What the tutorial panel was last asked; null and zeros before anything and after ClearShown.
struct TutorialPromptShown {
    Resource* menu;  // the last opened (not held: compare only)
    int openCount;
    Resource* movedMenu;  // the menu of the last move
    float x;
    float y;
    int moveCount;
};
TutorialPromptShown GetTutorialPromptShown();
}  // namespace Hud

namespace Hud {
// The level's end reached: player 0's collect panel plays its outro, outside the retro worlds.
void PlayCollectOutro(int player);
// The ring 0..6 of the final target shot (0 shows nothing).
void ShowTargetBonus(int ring);
// The banner of a checkpoint passed by.
void ShowCheckpoint();
// What was asked: outros played, the last ring and how many were shown, banners shown.
struct LevelEndShown {
    int outros;
    int ring;
    int rings;
    int checkpoints;
};
LevelEndShown GetLevelEndShown();
void ClearLevelEndShown();
}  // namespace Hud

namespace Hud {
// The loop's banner for rating 0..3 (Good, Great, Awesome, Perfect).
void ShowLoopBonus(int rating);
// The last loop bonus rating shown, -1 before any; count of them shown.
int GetLoopBonusShown(int* count);
}  // namespace Hud
