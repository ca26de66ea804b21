/*
 * Puts a SaveGameData into its starting state in place: everything zero, then the few fields that
 * start otherwise.
 */
#include <cstring>

#include "game/save/SaveGameData.h"
#include "game/tuning/TuningValues.h"

void ResetSaveGameData(SaveGameData& image) {
    // Clears the padding members too, which WriteSaveGameImage copies into the image.
    std::memset(&image, 0, sizeof image);
    image.version = kSaveGameVersion;
    image.worlds[0].unlocked = 1;
    image.worlds[0].levels[0].unlocked = 1;
    image.characters[0].unlocked = 1;
    image.characters[1].unlocked = 1;
    image.statistics.playCount = 1;
    image.difficulty = 1;
    image.settingFlag = 1;
    image.musicVolume = Tuning::SoundMusicVolume;
    image.sfxVolume = Tuning::SoundSfxVolume;
    image.displayCalibration = 1.0f;
    image.brightness = 0.5f;
}
