// The answer to a finished read of the save slot: the stored version,
// checksum and size decide whether the data are taken, converted, replaced
// by the defaults or refused; every path that goes on leaves a complete
// image with its indices in range.

#include <cmath>

#include "engine/core/ByteOrder.h"
#include "engine/platform/SaveSlot.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "game/levels/PlayerFacts.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/save/SaveGameStorage.h"
#include "game/save/SaveGameStorage_local.h"
#include "game/save/SaveGameUi.h"
#include "game/save/SaveReader.h"
#include "game/tuning/TuningValues.h"

namespace {

// Versions up to this one are too old to convert; the defaults take their place.
constexpr uint32_t kLastDiscardedVersion = 6;
// Versions from this one on have the current layout.
constexpr uint32_t kFirstCurrentLayoutVersion = 10;
// The smallest data of versions 7 and 8 (seven worlds, nine characters).
constexpr size_t kOldMinimumSize = 34688;
// The version and the checksum.
constexpr size_t kHeaderSize = 8;
constexpr uint8_t kHighestDifficulty = 2;
constexpr uint8_t kDefaultDifficulty = 1;
constexpr float kDefaultCalibration = 1.0f;
constexpr float kDefaultBrightness = 0.5f;

// The data stay where they are, with a copy beside them, and the storage is
// not used until the player has answered.
void Refuse(SaveSlot* slot) {
    SaveStorage::KeepUnreadSave(slot);
    SaveStorage::SetStorageReady(false);
}

void RefuseAsCorrupt(SaveSlot* slot, const char* message) {
    LogMessage("%s", message);
    SaveUi::ShowQuestion(kQuestionCorrupt);
    Refuse(slot);
}

// Game code indexes records with the difficulty, character and costume, and
// hands the settings to the sound and the post effects: values an edited
// save holds out of range take their defaults.
void BringIntoRange(SaveGameData& image) {
    if (image.difficulty > kHighestDifficulty) image.difficulty = kDefaultDifficulty;
    if (image.character >= static_cast<uint32_t>(kSaveCharacterCount)) {
        image.character = 0;
        image.costume = 0;
    }
    if (image.costume >= static_cast<uint32_t>(kSaveCostumeBits)) image.costume = 0;
    if (!std::isfinite(image.musicVolume)) image.musicVolume = Tuning::SoundMusicVolume;
    if (!std::isfinite(image.sfxVolume)) image.sfxVolume = Tuning::SoundSfxVolume;
    if (!std::isfinite(image.displayCalibration)) image.displayCalibration = kDefaultCalibration;
    if (!std::isfinite(image.brightness)) image.brightness = kDefaultBrightness;
}

void Apply(SaveSlot* slot) {
    SaveGameData& image = *SaveGame::GetData();
    BringIntoRange(image);
    Players::SetCharacter(0, image.character, image.costume, false);
    ++image.statistics.playCount;
    SaveUi::ApplyDisplayCalibration(image.displayCalibration);
    SaveUi::SetBrightness(image.brightness);
    SaveStorage::AttachIconIfMissing(slot);
    SaveStorage::SetStorageReady(true);
}

}  // namespace

void ReadSaveGameData(SaveSlot* slot) {
    const DataBuffer* main = slot != nullptr ? slot->GetMainData() : nullptr;
    ReadSaveGameData(slot, main != nullptr ? main->data : nullptr, main != nullptr ? main->used : 0);
}

void ReadSaveGameData(SaveSlot* slot, const uint8_t* bytes, size_t size) {
    if (bytes == nullptr || size < 4) {
        Refuse(slot);
        return;
    }
    const uint32_t version = ReadLE32(bytes);
    LogMessage("ReadSaveGameData: %d, %d", static_cast<int>(version), static_cast<int>(size));
    SaveGameData& image = *SaveGame::GetData();

    if (version <= kLastDiscardedVersion) {
        // Nothing of these is converted; the backup keeps them all the same.
        WriteSaveBackup(bytes, size, version);
        ResetSaveGameData(image);
        Apply(slot);
        return;
    }
    if (version > kSaveGameVersion) {
        if (size > 4) {
            RefuseAsCorrupt(slot, "ReadSaveGameData - invalid version");
        } else {
            Refuse(slot);
        }
        return;
    }
    // A buffer without a whole checksum field has nothing to compare.
    if (size < kHeaderSize) {
        if (size > 4) {
            RefuseAsCorrupt(slot, "ReadSaveGameData - size mismatch");
        } else {
            Refuse(slot);
        }
        return;
    }
    if (ComputeSaveGameChecksum(bytes, size) != ReadLE32(bytes + kSaveChecksumOffset)) {
        RefuseAsCorrupt(slot, "ReadSaveGameData - checksum mismatch");
        return;
    }
    const size_t minimumSize = version < kLastConvertedSaveVersion ? kOldMinimumSize : kSaveGameImageSize;
    if (size < minimumSize) {
        RefuseAsCorrupt(slot, "ReadSaveGameData - size mismatch");
        return;
    }
    if (version >= kFirstCurrentLayoutVersion) {
        if (size != kSaveGameImageSize) {
            RefuseAsCorrupt(slot, "ReadSaveGameData - same version, but size mismatch");
            return;
        }
        // Relabelled data are written back as the current version, which the
        // older game refuses; its copy stays readable.
        if (version != kSaveGameVersion) WriteSaveBackup(bytes, size, version);
        ReadSaveGameImage(bytes, image);
        image.version = kSaveGameVersion;
        Apply(slot);
        return;
    }
    if (size > kSaveGameImageSize) {
        RefuseAsCorrupt(slot, "ReadSaveGameData - outdated version that's too big!");
        return;
    }

    LogMessage("ReadSaveGameData - converting outdated version");
    ResetSaveGameData(image);
    WriteSaveBackup(bytes, size, version);
    if (!ConvertSaveGameData(bytes, size, image)) {
        LogMessage("ReadSaveGameData - failed to convert %d -> %d!", static_cast<int>(version),
                   static_cast<int>(kSaveGameVersion));
        SaveUi::ShowQuestion(kQuestionCorrupt);
        ResetSaveGameData(image);
    }
    image.version = kSaveGameVersion;
    Apply(slot);
}
