/*
 * Keeps one table of function pointers to the screens and passes the save code's calls on through
 * it. The save code calls the SaveUi functions, and each tests its own pointer first, so a partly
 * filled table works too. Arguments are handed over unchanged and unchecked, which leaves the
 * ranges of worlds, players and rewards to the callers. SetSaveGameUi overwrites the whole table,
 * including operations that the new one leaves null.
 */
#include "game/save/SaveGameUi.h"

namespace {
// The members' null initialisers are constants, so the table is valid before any constructor runs,
// and calls made before the installation are dropped.
SaveGameUi g_ui;
}

void SetSaveGameUi(const SaveGameUi& ui) { g_ui = ui; }
// Refers to the live table, so a later SetSaveGameUi shows through it; copy it to keep the old
// operations.
const SaveGameUi& GetSaveGameUi() { return g_ui; }

namespace SaveUi {

void ShowNotice(int notice) {
    if (g_ui.showNotice != nullptr) g_ui.showNotice(notice);
}
void ShowQuestion(int question) {
    if (g_ui.showQuestion != nullptr) g_ui.showQuestion(question);
}
void ShowAutosave() {
    if (g_ui.showAutosave != nullptr) g_ui.showAutosave();
}
void FinishAutosave() {
    if (g_ui.finishAutosave != nullptr) g_ui.finishAutosave();
}
void NotePerfect(int world, int level, int difficulty) {
    if (g_ui.notePerfect != nullptr) g_ui.notePerfect(world, level, difficulty);
}
void NotePerfectPlus(int world, int level, int difficulty) {
    if (g_ui.notePerfectPlus != nullptr) g_ui.notePerfectPlus(world, level, difficulty);
}
void NoteRetroBeaten() {
    if (g_ui.noteRetroBeaten != nullptr) g_ui.noteRetroBeaten();
}
void ResetLevelSelection() {
    if (g_ui.resetLevelSelection != nullptr) g_ui.resetLevelSelection();
}
void SetSelectedWorld(int world) {
    if (g_ui.setSelectedWorld != nullptr) g_ui.setSelectedWorld(world);
}
void SetScore(int player, int32_t score) {
    if (g_ui.setScore != nullptr) g_ui.setScore(player, score);
}
void SetGold(int player, int32_t gold) {
    if (g_ui.setGold != nullptr) g_ui.setGold(player, gold);
}
void SetKeys(int player, int32_t keys) {
    if (g_ui.setKeys != nullptr) g_ui.setKeys(player, keys);
}
void ShowScorePopup(int player, int32_t points) {
    if (g_ui.showScorePopup != nullptr) g_ui.showScorePopup(player, points);
}
void SetRetroWinCounts(int previous, int now) {
    if (g_ui.setRetroWinCounts != nullptr) g_ui.setRetroWinCounts(previous, now);
}
void ShowRewardPopup(int reward) {
    if (g_ui.showRewardPopup != nullptr) g_ui.showRewardPopup(reward);
}
void ApplyDisplayCalibration(float calibration) {
    if (g_ui.applyDisplayCalibration != nullptr) g_ui.applyDisplayCalibration(calibration);
}
void SetBrightness(float brightness) {
    if (g_ui.setBrightness != nullptr) g_ui.setBrightness(brightness);
}

}  // namespace SaveUi
