/*
 * Fills one table with the functions of the popups, the autosave indicator, the maps, the HUD and
 * the display settings, then hands it over in a single call, so the save game can reach them
 * through the table.
 */
#include "game/app/InstallSaveGameUi.h"

#include "game/levels/GameViewport.h"
#include "game/save/SaveGameUi.h"
#include "game/ui/AutosaveIndicator.h"
#include "game/ui/ErrorPopup.h"
#include "game/ui/Hud.h"
#include "game/ui/LevelMapScreen.h"
#include "game/ui/WorldMapScreen.h"

void InstallSaveGameUi() {
    // Only the addresses of functions are taken here, so none of the screens has to exist yet.
    SaveGameUi ui;
    ui.showNotice = ErrorPopup::ShowNotice;
    ui.showQuestion = ErrorPopup::ShowQuestion;
    ui.showAutosave = AutosaveIndicator::Show;
    ui.finishAutosave = AutosaveIndicator::Finish;
    ui.notePerfect = LevelMapScreen::NotePerfect;
    ui.notePerfectPlus = LevelMapScreen::NotePerfectPlus;
    ui.noteRetroBeaten = LevelMapScreen::NoteRetroBeaten;
    ui.resetLevelSelection = LevelMapScreen::ResetSelection;
    ui.setSelectedWorld = WorldMapScreen::SetSelectedWorld;
    ui.setScore = Hud::SetScore;
    ui.setGold = Hud::SetGold;
    ui.setKeys = Hud::SetKeys;
    ui.showScorePopup = Hud::ShowScorePopup;
    ui.setRetroWinCounts = Hud::SetRetroWinCounts;
    ui.showRewardPopup = Hud::ShowRewardPopup;
    ui.applyDisplayCalibration = ApplyDisplayCalibration;
    ui.setBrightness = SetBrightness;
    SetSaveGameUi(ui);
}
