// The save reader and its converters: any bytes as the main data of the
// save slot, as the platform hands them over after a read. The outcome is a
// refusal that leaves the image as it was, or a current image (taken,
// converted or the defaults) whose indices and settings are in range. The
// slot has no data directory, so nothing is written beside it. The chosen
// character is taken without loading its files: the list here names none.
// What a caught fatal error jumps over holds no memory of its own (the
// buffers are kept from input to input), so it leaks nothing.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "authoring/LegacySaveImageBuilder.h"
#include "authoring/SaveImageBuilder.h"
#include "engine/core/ByteOrder.h"
#include "engine/platform/SaveSlot.h"
#include "fuzz/FuzzTarget.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"
#include "game/save/SaveGameStorage.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/CharacterList.h"
#include "game/zavuzi/PlayersManagerCalls.h"

namespace {

// The players' character calls without the character files.
class NoCharacterFiles : public PlayersManagerCalls {
public:
    void SetCharacterResource(int, const char*) override {}
    void ReleaseCharacter(int) override {}
    void ReleaseCharacterResource(int) override {}
};

bool InRange(const SaveGameData& image) {
    return image.version == kSaveGameVersion && image.difficulty <= 2 &&
           image.character < static_cast<uint32_t>(kSaveCharacterCount) &&
           image.costume < static_cast<uint32_t>(kSaveCostumeBits) && std::isfinite(image.musicVolume) &&
           std::isfinite(image.sfxVolume) && std::isfinite(image.displayCalibration) && std::isfinite(image.brightness);
}

void FeedOnce(SaveSlot* slot, const uint8_t* data, size_t size) {
    ResetSaveGameData(*SaveGame::GetData());
    SaveGame::ReleaseStorageDevice();
    // The reset clears the whole image, padding too, so one copy of it taken
    // once stands for every input's image before the read.
    static SaveGameData before;
    static bool taken = false;
    if (!taken) {
        std::memcpy(&before, SaveGame::GetData(), sizeof before);
        taken = true;
    }

    ReadSaveGameData(slot, data, size);
    if (!SaveGame::IsStorageReady()) {
        if (std::memcmp(SaveGame::GetData(), &before, sizeof before) != 0) FuzzFinding();
        return;
    }
    if (!InRange(*SaveGame::GetData())) FuzzFinding();
    if (SaveGame::GetLevelResult(0, 0, -1) == nullptr) FuzzFinding();
}

// The bytes as they come, then with a checksum that fits them, so that the
// converters see damaged layouts too and not only the checksum test.
void Feed(const uint8_t* data, size_t size) {
    static LocalSaveSlot* slot = nullptr;
    if (slot == nullptr) {
        slot = new LocalSaveSlot(nullptr, kSaveSlotName);
        static NoCharacterFiles calls;
        SetPlayersManagerCalls(&calls);
        const int32_t costumes[8] = {4, 3, 2, 2, 1, 5, 1, 1};
        CreateCharacterList(costumes, 8);
    }
    FeedOnce(slot, data, size);
    if (size < 8) return;
    static std::vector<uint8_t> fitted;
    fitted.assign(data, data + size);
    WriteLE32(fitted.data() + kSaveChecksumOffset, ComputeSaveGameChecksum(fitted.data(), fitted.size()));
    FeedOnce(slot, fitted.data(), fitted.size());
}

std::string U32Bytes(uint32_t value, size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < 4 && i < size; ++i) bytes[i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    SaveImageBuilder current(Tuning::SoundMusicVolume, Tuning::SoundSfxVolume);
    current.PatchU32(SaveImageBuilder::LevelResultOffset(2, 5, 1) + 20, 12345);
    seeds.push_back({"v11", current.Build()});

    SaveImageBuilder edited = current;
    edited.PatchU8(49596, 200);
    edited.PatchU32(49616, 0xFFFFFFFFu);
    edited.PatchU32(49620, 77);
    edited.PatchU32(49600, 0x7FC00000u);
    edited.PatchU32(49612, 0x7F800000u);
    seeds.push_back({"v11-out-of-range", edited.Build()});

    SaveImageBuilder ten = current;
    ten.PatchU32(0, 10);
    seeds.push_back({"v10", ten.Build()});

    for (uint32_t version : {7u, 8u, 9u}) {
        LegacySaveImageBuilder old(version);
        old.PatchU8(old.WorldOffset(1), 1);
        old.PatchU8(old.LevelOffset(1, 3) + 1, 1);
        old.PatchU32(old.LevelResultOffset(1, 3, 2) + 20, 777);
        old.PatchU8(old.CharacterOffset(old.CharacterCount() - 1), 1);
        old.PatchU8(old.DifficultyOffset(), 2);
        old.PatchF32(old.VolumesOffset() + 12, 0.75f);
        seeds.push_back({"v" + std::to_string(version), old.Build()});
    }

    LegacySaveImageBuilder padded(8);
    padded.Resize(40000);
    seeds.push_back({"v8-padded", padded.Build()});

    seeds.push_back({"v5", U32Bytes(5, 64)});
    seeds.push_back({"v7-4-bytes", U32Bytes(7, 4)});
    seeds.push_back({"v11-6-bytes", U32Bytes(11, 6)});
    seeds.push_back({"v12", U32Bytes(12, 16)});
    seeds.push_back({"2-bytes", std::string("\x0b\x00", 2)});
}

}  // namespace

ZINTARO_FUZZ_TARGET("save_reader_fuzz", Feed, Seeds);
