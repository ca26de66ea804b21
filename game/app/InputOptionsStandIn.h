#pragma once
// Stand-ins for the two options and the viewport mapping that player input
// reads, until the options file and the game viewport are built: they give
// what the options give without a file and map through the default
// viewport (0, 0, 1280, 720).

#include "engine/math/Vector4.h"

namespace GameOptions {

// True: the options do not ask for fullscreen.
bool IsWindowed();
// True: vibration on.
bool GetVibration();

}  // namespace GameOptions

// A window position into the 1280 x 720 game space; false, out untouched,
// when it lies outside the viewport.
bool WindowToGameCoords(Vector4* out, const Vector4& window);
