#pragma once
// The game's fonts, rendered with FreeType from the DejaVu fonts that the
// Debian package fonts-dejavu-core installs (free, Bitstream Vera license):
// "Fonts/populaire.qzfnt" (the default font, DejaVu Sans) and
// "Fonts/hitchcock.qzfnt" (DejaVu Serif), each at the sizes the game asks
// for, with ASCII and Latin-1.

#include <string>

// The directory the DejaVu fonts are read from.
extern const char kDejaVuFontDir[];

// Writes both fonts below outDir/Fonts; false with a reason in *error (also
// when a font file is missing).
bool WriteDemoFonts(const std::string& outDir, std::string* error);
