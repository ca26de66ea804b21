#pragma once
// The world map, as far as the rest of the game talks to it. Until the
// screen exists it keeps only its selection. Main thread only.

namespace WorldMapScreen {

// Sets the current and the previous selection to world 0 to 6.
void SetSelectedWorld(int world);
int GetSelectedWorld();

}  // namespace WorldMapScreen
