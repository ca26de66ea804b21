#pragma once
// "Menus/Rewards.qzmenu", the rewards page.

#include <string>

#include "authoring/MenuFileWriter.h"

// A 1280 x 720 screen on a dark backdrop: the title "rewardsTitle"; on the
// left nine category buttons from top to bottom, linked up and down
// ("Perfect", which shows the perfects as any name that is no category's,
// then "Jump", "Avoid", "Attack", "Dance", "Difficulty", "Exploration",
// "Gold", "Score"), each with its highlight "select" + name; on the right ten
// rows of a text "label%d" with a tick "checkmark%d" before it; the key
// legends "buttonsDefault" and "buttonsController". Animations: "intro" and
// "outro" fade the whole menu over 12 frames, "idle" has no data.
MenuFileDef DemoRewardsMenu();

// Writes the menu into outDir/Menus; false with a reason in *error.
bool WriteDemoRewardsMenu(const std::string& outDir, std::string* error);
