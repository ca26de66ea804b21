#pragma once
// The main menu "Menus/MainMenuAlt.qzmenu" and the runner it hosts,
// "Menus/MainMenuRunner.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// Widget and animation names of the main menu.
//
// A 1280 x 720 screen on a dark slate backdrop with the title "Zintaro" and,
// on the left, the buttons "play" (event 5), "options" (22), "leaderboards"
// (24), "stats" (27), "rewards" (19) and "quit" (30), 64 pixels apart from
// y = 160, each 280 x 48 with its centre at x = 300; the cursor keys move
// along the column. Left of each button at x = 130 a 24 x 40 amber bar,
// "select" + the button's name, marks the focused one. On the right, centred
// at (900, 360), the 400 x 300 world pictures "world1" .. "world5", each its
// own colour (green, blue, sand, violet, red). "buttons" holds the prompts
// "buttonsDefault" ("Return: choose") and "buttonsController" ("A: choose")
// at the bottom; "connecting" ("Connecting...") sits over them, faded out.
// A sub-menu widget "runner" at (900, 600) hosts the runner file.
// Animations: "intro" fades the whole menu in over 20 frames, "outro" out
// over 12, "idle" pulses the title over 60, "idleWorld1" .. "idleWorld5"
// each pulse their picture over 120 frames, and "connecting" its label over 40.
MenuFileDef MainMenuAltMenu();
// A 120 x 120 menu: one cyan square "runnerBox" whose "mgRun" pulses over 30 frames.
MenuFileDef MainMenuRunnerMenu();

// Writes both files into outDir/Menus; false with a reason in *error.
bool WriteDemoMainMenu(const std::string& outDir, std::string* error);
