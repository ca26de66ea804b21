#pragma once
// "Menus/Stats.qzmenu", the statistics page.

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark backdrop: the title "statsTitle", the
// scroll box "statisticsText" (900 x 480, top left at 190, 130), the
// favourite's card "characterSilhouette" to its right, the arrows
// "arrowUp" and "arrowDown" above and below it, and the key legends
// "buttonsDefault" and "buttonsController". Animations: "intro" and
// "outro" fade the whole menu over 12 frames, "idle" has no data.
MenuFileDef DemoStatsMenu();

// Writes the menu into outDir/Menus; false with a reason in *error.
bool WriteDemoStatsMenu(const std::string& outDir, std::string* error);
