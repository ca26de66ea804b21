#pragma once
// "Menus/Leaderboards.qzmenu", the leaderboards screen.

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark blue backdrop: "leaderboardTitle" and
// "leaderboardSubtitle" at the top with the arrows "subtitle1" .. "subtitle4"
// beside the subtitle, the hidden column header "headerKravnit", ten rows of
// white 26-pixel text ("rank%d" at x 220, "name%d" at x 580 and 340 wide,
// "score%d" at x 980; row n centred at y DemoLeaderboardRowY(n)), "empty"
// over the middle of the rows, the refresh indicator "scoresRefresh"
// (hidden until a request is out), the scope labels "scoresTop",
// "scoresFriends", "scoresGlobal", the prompts "buttonsNormal1" ..
// "buttonsNormal6" and "buttonsRefresh1" .. "buttonsRefresh3", and the key
// legends "buttonsDefault" and "buttonsController". Animations: "intro" and
// "outro" fade the whole menu over 12 frames, "idle" has no data,
// "scoresRefreshIntro" and "scoresRefreshOutro" fade the indicator over 10
// frames and "scoresRefreshIdle" pulses it over 30.
MenuFileDef DemoLeaderboardsMenu();
// The screen y (from the top) of the centre of row 1 to 10.
float DemoLeaderboardRowY(int row);
// The screen x of the centres of the rank, name and score columns.
constexpr float kDemoLeaderboardRankX = 220.0f;
constexpr float kDemoLeaderboardNameX = 580.0f;
constexpr float kDemoLeaderboardScoreX = 980.0f;

// Writes the menu into outDir/Menus; false with a reason in *error.
bool WriteDemoLeaderboardsMenu(const std::string& outDir, std::string* error);
