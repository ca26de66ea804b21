#pragma once
// The in-level HUD's demo menus: the level-start banner, the mode and
// running displays, the retro HUD, the reward, costume, head-score,
// checkpoint and target-bonus popups, and two tutorial prompts. Plain
// coloured panels (the null texture) with text in the default font.

#include <string>

#include "authoring/MenuFileWriter.h"

// The running display's score panel: a 360 x 96 panel in orange whose top
// right corner sits 24 pixels in from the top right of the 1280 x 720 screen.
constexpr float kDemoScorePanelLeft = 1280.0f - 24.0f - 360.0f;
constexpr float kDemoScorePanelTop = 24.0f;
constexpr float kDemoScorePanelWidth = 360.0f;
constexpr float kDemoScorePanelHeight = 96.0f;
constexpr unsigned kDemoScorePanelColor = 0xFF00A0FFu;  // packed RGBA (255, 160, 0)

// "Menus/HUDStart.qzmenu": "Intro" 20 frames, "Idle" 60, "Outro" 20.
MenuFileDef HudStartMenu();
// "Menus/HUDMode.qzmenu": "Mode" 15 frames.
MenuFileDef HudModeMenu();
// "Menus/HUDCollect.qzmenu": "Intro" 15 frames, "Idle" 60, "Outro" 15, "bonus" 60.
MenuFileDef HudCollectMenu();
// "Menus/DRCRetroHUD.qzmenu", made at 854 x 480: "win" and "lose" 150
// frames, "unlockMGIntro" 60, "unlockMGIdle" 60, "unlockMGOutro" 20,
// "pauseIntro" and "pauseOutro" 12.
MenuFileDef RetroHudMenu();
// "Menus/RewardPopup.qzmenu" and "Menus/CostumePopup.qzmenu": "popup" 150 frames.
MenuFileDef RewardPopupMenu();
MenuFileDef CostumePopupMenu();
// "Menus/HeadScores.qzmenu": a 240 x 48 root, "intro" 60 frames.
MenuFileDef HeadScoresMenu();
// "Menus/Checkpoint.qzmenu": "intro" 90 frames.
MenuFileDef CheckpointMenu();
// "Menus/TargetBonus.qzmenu": "intro" 150 frames.
MenuFileDef TargetBonusMenu();
// A tutorial prompt with its three button hints; "intro" 180 frames.
MenuFileDef TutorialPromptMenu(const char* text, const char* keyboardHint, const char* padHint);

// Writes the nine HUD menus and "Menus/TutJump.qzmenu" and
// "Menus/TutCLoop.qzmenu" into outDir/Menus; false with a reason in *error.
bool WriteDemoHudMenus(const std::string& outDir, std::string* error);
