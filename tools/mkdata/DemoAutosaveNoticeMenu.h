#pragma once
// The autosave notice "Menus/AutosaveNotification.qzmenu" and the save icon
// it nests, "Menus/AutosaveNotificationIcon.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// The notice's backdrop colour.
constexpr uint32_t kDemoNoticeBackdrop[3] = {24, 72, 40};

// A 1280 x 720 screen: a full-screen backdrop in dark green ("backdrop"),
// the notice "message", the sub-menu widget "saveIcon" with the icon, and
// in the group "prompts" (hidden until "buttonPrompt") the prompts
// "buttonsDefault" ("Press Space") and "buttonsController" ("Press A").
// Animations: "intro" fades the message in over 30 frames, "idle" pulses
// it over 60, "buttonPrompt" fades the prompts in over 20, "outro" fades
// the message out over 30.
MenuFileDef AutosaveNotificationMenu();
// An orange 64 x 64 square ("icon") whose "save" pulses over 40 frames.
MenuFileDef AutosaveNotificationIconMenu();

// Writes both files into outDir/Menus; false with a reason in *error.
bool WriteDemoAutosaveNoticeMenus(const std::string& outDir, std::string* error);
