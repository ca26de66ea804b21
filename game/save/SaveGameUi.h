#pragma once
// What the save game shows and tells the screens above it: the error popup's
// notices and questions, the autosave indicator, the level and world maps'
// notes, the HUD's counters and popups, and the display settings it loads.
// Those live above the save; the game installs them here at start-up
// (InstallSaveGameUi in game/app). A missing operation does nothing.
// Main thread only.

#include <cstdint>

// Notices of the error popup and their texts (\n breaks a line).
// 1 "You've logged out, so we've\nsent you back to the title menu."
// 2 "Save failed!"
// 3 "Storage device disconnected!\nYour progress can no longer\nbe saved."
constexpr int kNoticeSignedOut = 1;
constexpr int kNoticeSaveFailed = 2;
constexpr int kNoticeStorageLost = 3;

// Questions of the error popup and their texts.
// 1 "None of your progress will\nbe saved.  Continue?"
// 2 "Failed to create save file.\nConitinue without saving\nany of your progress?"
// 3 "Save file is corrupt!\nWould you like to reset it\nand continue?"
// 4 "Could not load your save file.\nDelete it and continue?"
constexpr int kQuestionNoStorage = 1;
constexpr int kQuestionCreateFailed = 2;
constexpr int kQuestionCorrupt = 3;
constexpr int kQuestionLoadFailed = 4;

struct SaveGameUi {
    // Error popup: queues notice 1 to 3; shows question 1 to 4.
    void (*showNotice)(int notice) = nullptr;
    void (*showQuestion)(int question) = nullptr;
    // Autosave indicator: shown while a write is outstanding.
    void (*showAutosave)() = nullptr;
    void (*finishAutosave)() = nullptr;
    // Level map: a first Perfect or Perfect+ at a difficulty, a first retro
    // level beaten, and the selection forgotten with the progress.
    void (*notePerfect)(int world, int level, int difficulty) = nullptr;
    void (*notePerfectPlus)(int world, int level, int difficulty) = nullptr;
    void (*noteRetroBeaten)() = nullptr;
    void (*resetLevelSelection)() = nullptr;
    // World map: the selected world, 0 to 6.
    void (*setSelectedWorld)(int world) = nullptr;
    // HUD, per player 0 to 3.
    void (*setScore)(int player, int32_t score) = nullptr;
    void (*setGold)(int player, int32_t gold) = nullptr;
    void (*setKeys)(int player, int32_t keys) = nullptr;
    void (*showScorePopup)(int player, int32_t points) = nullptr;
    // The retro results' counts before and after this run.
    void (*setRetroWinCounts)(int previous, int now) = nullptr;
    // A newly unlocked reward, 0 to 89.
    void (*showRewardPopup)(int reward) = nullptr;
    // Display settings loaded from the save.
    void (*applyDisplayCalibration)(float calibration) = nullptr;
    void (*setBrightness)(float brightness) = nullptr;
};

// Copies the operations; SaveGameUi{} removes them all.
void SetSaveGameUi(const SaveGameUi& ui);
// The operations installed, for a caller that replaces only some of them.
const SaveGameUi& GetSaveGameUi();

// The save's calls: each does nothing when its operation is missing.
namespace SaveUi {
void ShowNotice(int notice);
void ShowQuestion(int question);
void ShowAutosave();
void FinishAutosave();
void NotePerfect(int world, int level, int difficulty);
void NotePerfectPlus(int world, int level, int difficulty);
void NoteRetroBeaten();
void ResetLevelSelection();
void SetSelectedWorld(int world);
void SetScore(int player, int32_t score);
void SetGold(int player, int32_t gold);
void SetKeys(int player, int32_t keys);
void ShowScorePopup(int player, int32_t points);
void SetRetroWinCounts(int previous, int now);
void ShowRewardPopup(int reward);
void ApplyDisplayCalibration(float calibration);
void SetBrightness(float brightness);
}  // namespace SaveUi
