#pragma once
// The demo world map "Menus/WorldMap.qzmenu", without materials: every
// picture is a text widget's background. On a dark backdrop the five world
// tiles "world1" .. "world5" lie along the path (1 low on the left, 2 above
// it to the right, 3 lower again, 4 below, 5 up on the right), joined by
// the arrows "arrow1" .. "arrow4". Behind each tile a yellow frame
// "selectWorld%d", on it white eyes "eyesWorld%d", and at the bottom its
// name "nameWorld%d". Worlds 2 to 4 carry a grey veil "world%dUnlocked",
// which their reveal "revealWorld%d" fades out; world 5's tile is dark and
// "world5Unlocked" is its lit picture, which "revealWorld5" fades in. The
// totals "globalScore" and "globalGold" sit at the top right, the prompts
// "buttonsDefault" and "buttonsController" at the bottom left. "intro"
// fades the title in over 12 frames, "idle" pulses it over 60, "outro"
// fades it out over 12; the reveals last 30 frames.

#include <string>

#include "authoring/MenuFileWriter.h"

MenuFileDef DemoWorldMapMenu();
// The centre of world w's tile (0 to 4) in the 1280 x 720 screen.
void DemoWorldMapTileCentre(int w, float* x, float* y);

// Writes outDir/Menus/WorldMap.qzmenu; false with a reason in *error.
bool WriteDemoWorldMap(const std::string& outDir, std::string* error);
