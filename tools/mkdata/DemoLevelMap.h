#pragma once
// The level map's demo data: the node icons menu "Menus/NodeIcons.qzmenu",
// the five map menus "Menus/levelMap1.qzmenu" .. "levelMap5.qzmenu", the
// panel "Menus/levelMapHUD.qzmenu", the map pictures
// "Textures/Level1Backg.qztex" .. "Level5Backg.qztex" and the characters'
// map icons "Graphics/icons/Map<file>.qztex".

#include <string>

#include "authoring/MenuFileWriter.h"

// One node: a 64 x 64 group at the origin (the code places it) holding
// coloured 48 x 48 squares for its states ("levelAvailable" green,
// "levelBeaten" blue, "levelPerfect" gold, "levelBoss" red), six 12 x 12
// badges along its top edge, the padlock "iconLock" with its "goldRequired"
// count, the vault "keyVault" ("vaultClosed", "vaultOpen") and the picture
// "playerIconLayer" (a ProceduralImage). Animations: "idle" (no data),
// one per badge and "padlockOpen", "keyUnlock", 12 frames of alpha each.
MenuFileDef DemoNodeIconsMenu();
// World 0 to 4: a full-screen root with the "map" widget (1280 x 1440 from
// the top-left corner) holding the "levelIconLayer", the world's
// hidden-character widget, "bossIcon", "difficulty" and "idle".
MenuFileDef DemoLevelMapMenu(int world);
// A dark panel along the bottom with the selected level's texts and icons,
// the difficulty indicators, the prompts and the "playerIconLayer"; "intro"
// fades the panel in over 12 frames and each outro fades it out.
MenuFileDef DemoLevelMapHudMenu();
// Map world's picture colour at a picture row (of 360): a vertical ramp, so
// that the scroll shows in the pixels. Packed RGBA, red lowest.
uint32_t DemoLevelMapColor(int world, int row);

bool WriteDemoLevelMap(const std::string& outDir, std::string* error);
