#pragma once
// The boot logo "Menus/Boot.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

// The boot backdrop's colour, which a captured frame of the logo shows.
constexpr uint32_t kDemoBootBackdrop[3] = {16, 48, 96};

// A 1280 x 720 screen: a full-screen backdrop in deep blue ("backdrop"),
// the maker's name "logo", and the two sequences the boot flow leaves
// alone, "ratingsText" and "kioskText". Animations: "vortel" fades the
// logo in and out over 240 frames (4 s), "ratings" and "kiosk" show their
// texts for a second each.
MenuFileDef BootMenu();

// Writes it into outDir/Menus; false with a reason in *error.
bool WriteDemoBootMenu(const std::string& outDir, std::string* error);
