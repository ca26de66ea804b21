/*
 * Turns sound ids into project events by a bounds-checked table lookup.
 */
#include "game/sound/SoundId.h"

#include "game/sound/SoundIdTable.h"

int32_t SoundIdToEvent(SoundId soundId) {
    if (soundId < 0 || soundId >= kSoundIdCount) return -1;
    return kSoundIdEvents[soundId];
}
