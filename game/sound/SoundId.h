#pragma once
// The game names its sounds by sound id (0 to 249) and never by project
// event; SoundIdToEvent turns one into the other (the table is SoundIdTable.h).

#include <cstdint>

using SoundId = int32_t;

// The project event index of the sound; -1 (no sound, which the play
// operations take as such) for a negative id and for ids of 250 and above.
int32_t SoundIdToEvent(SoundId soundId);
