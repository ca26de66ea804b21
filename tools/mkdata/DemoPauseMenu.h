#pragma once
// "Menus/PauseMenu.qzmenu", the in-game pause overlay: a dark blue panel in
// the middle of the 1280 x 720 screen with the level's name ("levelName"),
// its gold ("tagGold", "numGold", "totalGold"), the pluses ("pluses" with
// "plus1" to "plus4"), the key ("keyEmpty", "keyFull"), the treasure coin
// ("coinEmpty", "coinFull"), the boss icon ("bossIcon") and the score
// ("score"), and a column of buttons: "resume" (event 7), "restart" (8),
// "options" (22), "leaderboards" (24) and "quit" (9), each with its
// highlight "select<name>". Animations: "Intro" fades the menu in over 12
// frames, "introQuick" over 4, "Idle" pulses the title over 60, "Outro"
// fades out over 12, "transition" over 10.

#include <string>

#include "authoring/MenuFileWriter.h"

// The panel: 560 x 600 in the middle of the screen, opaque.
constexpr float kDemoPausePanelLeft = 640.0f - 280.0f;
constexpr float kDemoPausePanelTop = 360.0f - 300.0f;
constexpr float kDemoPausePanelWidth = 560.0f;
constexpr float kDemoPausePanelHeight = 600.0f;
constexpr unsigned kDemoPausePanelColor = 0xFF782814u;  // packed RGBA (20, 40, 120)
// The panel's left margin, 40 pixels wide, holds nothing but the panel.
constexpr float kDemoPauseMarginWidth = 40.0f;

MenuFileDef DemoPauseMenu();

// Writes it into outDir/Menus; false with a reason in *error.
bool WriteDemoPauseMenu(const std::string& outDir, std::string* error);
