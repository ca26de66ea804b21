#pragma once
// The level map, as far as the rest of the game talks to it. Until the
// screen exists it keeps only what it is told. Main thread only.

namespace LevelMapScreen {

// Forgets the remembered selection and the notes of the level results.
void ResetSelection();
// The remembered selection was reset and nothing has been selected since.
bool IsSelectionReset();

}  // namespace LevelMapScreen
