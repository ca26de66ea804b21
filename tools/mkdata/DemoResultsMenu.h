#pragma once
// "Menus/ChallengeEnd1P.qzmenu", the level results screen, and the
// character cards it shows.

#include <string>

#include "authoring/MenuFileWriter.h"
#include "authoring/TextureFileWriter.h"

// A dark green 1280 x 720 backdrop under the rows: gold ("gold" with
// "goldNone", "goldSome", "slashGold", "numGold", "totalGold"), pluses (the
// same with "plus"), "treasure" ("treasurePic", "treasureCheck"), "key"
// ("keyLocked", "keyEmpty", "keyFull"), "boss", "score", "alternateExit",
// "perfect", "perfectPlus", the card "characterCard" (a "ProceduralImage"),
// "checkpointBonus", the leaderboard panel ("leaderboardText",
// "leaderboardButton1", "leaderboardButton2") and the prompts
// "buttonsDefault" and "buttonsController". Animations: "intro" and
// "outro" fade the whole menu over 12 frames, "idle" has no data,
// "perfect" fades its banner in over 20 frames, "perfectPlus" over 40 (past
// the frame of its sound), "leaderboardOutro" fades the panel out over 10.
MenuFileDef DemoResultsMenu();
// A character card: 64 x 96, opaque, in the costume's colour.
TextureFileDef DemoCardTexture(uint32_t color);

// Writes the menu into outDir/Menus and every demo costume's card at the
// name its record gives; false with a reason in *error.
bool WriteDemoResultsMenu(const std::string& outDir, std::string* error);
