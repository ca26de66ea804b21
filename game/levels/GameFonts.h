#pragma once
// The game's two fonts: "Fonts/populaire.qzfnt", the engine's default font,
// and "Fonts/hitchcock.qzfnt" for the credits and statistics screens. Both
// are asked for without waiting. Main thread only, with the font type
// registered.

class FontResource;

// Loads both and makes the first the default font.
void InitGameFonts();
// Clears the default font, then releases both.
void ShutdownGameFonts();
// The second font (no reference added); null outside Init and Shutdown.
FontResource* GetHitchcockFont();
