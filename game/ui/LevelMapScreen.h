#pragma once
// The level map, as far as the rest of the game talks to it. Until the
// screen exists it keeps only what it is told. Main thread only.

namespace LevelMapScreen {

// Remember a level that has just got its first Perfect (or Perfect+) at a
// difficulty, for the map's celebration; ignored for level 19.
void NotePerfect(int world, int level, int difficulty);
void NotePerfectPlus(int world, int level, int difficulty);
// A retro level has been completed for the first time.
void NoteRetroBeaten();
// A world's key palace has been unlocked, for the map to celebrate the key.
void NoteKeyUnlocked();
// Forgets the remembered selection and the notes.
void ResetSelection();

// The notes as they stand; a level not noted reads as world -1.
struct Note {
    int world;
    int level;
    int difficulty;
};
Note GetPerfectNote();
Note GetPerfectPlusNote();
bool IsRetroBeatenNoted();
bool IsKeyUnlockNoted();
// The remembered selection was reset and nothing has been selected since.
bool IsSelectionReset();

}  // namespace LevelMapScreen
