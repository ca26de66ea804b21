#pragma once
// What the HUD was asked, whether or not its menus exist: the tests of the
// runners, the beats and the save read it, also outside the HUD's life.
// Main thread only.

#include <cstdint>

class Resource;

namespace Hud {

// The last values asked for a player (0 to 3); 0 before anything.
struct Shown {
    int32_t score;
    int32_t gold;
    int32_t keys;
    int32_t popupPoints;  // the last score popup
    int popupCount;       // score popups asked so far
    uint32_t mode;        // the last mode level
    int modeCount;        // mode levels asked so far
    int32_t lives;
    int danceBonusCount;  // dance bonuses asked so far
};
Shown GetShown(int player);
void GetRetroWinCounts(int* before, int* after);
// Forgets everything recorded.
void ClearShown();

// Told of every reward ShowRewardPopup is asked to show; null for none.
using RewardPopupObserver = void (*)(int reward);
void SetRewardPopupObserver(RewardPopupObserver observer);
// Told of every mode level SetMode is asked to show; null for none.
using ModeObserver = void (*)(int player, uint32_t level);
void SetModeObserver(ModeObserver observer);
// Told of every costume ShowCostumePopup is asked to show; null for none.
using CostumePopupObserver = void (*)(int character, int costume);
void SetCostumePopupObserver(CostumePopupObserver observer);

// Told of every sound id the HUD plays; null for none.
using SoundObserver = void (*)(int sound);
void SetSoundObserver(SoundObserver observer);

// The last coin asked for player 0; false before anything.
bool IsCoinShownFull();

// The tutorial prompts asked; null and zeros before anything and after ClearShown.
struct TutorialPromptShown {
    Resource* menu;  // the last opened (not held: compare only)
    int openCount;
    Resource* movedMenu;  // the menu of the last move
    float x;
    float y;
    int moveCount;
};
TutorialPromptShown GetTutorialPromptShown();

// Outros asked outside the retro worlds, the last ring and how many rings
// above 0, checkpoint banners.
struct LevelEndShown {
    int outros;
    int ring;
    int rings;
    int checkpoints;
};
LevelEndShown GetLevelEndShown();
void ClearLevelEndShown();

// The last loop bonus rank, -1 before any; the count of them into *count.
int GetLoopBonusShown(int* count);

}  // namespace Hud
