#pragma once
// Save games for the world map's tests, built as save images and read into
// the program's one image as a load would.

#include <cstdint>
#include <string>

#include "authoring/SaveImageBuilder.h"
#include "game/save/SaveGame.h"
#include "game/save/SaveGameImage.h"

// Bit w of the masks stands for world w.
inline SaveImageBuilder WorldMapSave(uint32_t unlocked, uint32_t revealed) {
    SaveImageBuilder save(1.0f, 1.0f);
    for (int w = 0; w < kSaveWorldCount; ++w) {
        save.PatchU8(SaveImageBuilder::WorldOffset(w), (unlocked >> w & 1u) != 0 ? 1 : 0);
        save.PatchU8(SaveImageBuilder::WorldOffset(w) + 1, (revealed >> w & 1u) != 0 ? 1 : 0);
    }
    return save;
}

inline void LoadSave(const SaveImageBuilder& save) {
    std::string bytes = save.Build();
    ReadSaveGameImage(reinterpret_cast<const uint8_t*>(bytes.data()), *SaveGame::GetData());
}

inline void LoadWorldMapSave(uint32_t unlocked, uint32_t revealed) { LoadSave(WorldMapSave(unlocked, revealed)); }
