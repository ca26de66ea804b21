#pragma once
// The button prompt icons "Graphics/icons/<name>.qztex": keyboard keys as
// grey caps with their key's letters, gamepad buttons as coloured discs,
// the D-pad as arrows, shoulders and triggers as labelled bars, and the
// stick's loop as a ring.

#include <string>

// Writes every icon the game's prompt tables name; false with a reason.
bool WriteDemoIcons(const std::string& outDir, std::string* error);
