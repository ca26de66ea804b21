#pragma once
// One character list file as a resource (type 109, extension "charlist"):
// its characters in file order, each with its costumes in file order. The
// global character list (CharacterList.h) merges these and lets them go.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/ReadResult.h"
#include "engine/resource/Resource.h"
#include "game/zavuzi/CharacterListFormat.h"

class ResourcePackage;

constexpr uint32_t kCharacterResourceType = 109;
// The text of a file's 64-byte field and its terminator.
constexpr int kCharacterTextSize = static_cast<int>(kCharlistTextSize) + 1;

struct CostumeRecord {
    uint8_t present = 0;  // 1 for every costume read from a file
    int32_t id = -1;
    uint32_t trailBlendMode = 0;  // handed to the trail material as it is
    char displayName[kCharacterTextSize] = {};
    char animationName[kCharacterTextSize] = {};  // a charanim resource
    char selectorModelName[kCharacterTextSize] = {};
    char trailTextureName[kCharacterTextSize] = {};
    char mapIconName[kCharacterTextSize] = {};
    char cardName[kCharacterTextSize] = {};
    char platformModelName[kCharacterTextSize] = {};
};

struct CharacterRecord {
    uint8_t available = 0;  // a list has named this slot
    int32_t index = -1;     // the slot index from the file; -1 in an empty slot
    char name[kCharacterTextSize] = {};
    // The package whose list filled the slot; null for the base list.
    ResourcePackage* sourcePackage = nullptr;
    DynArray<CostumeRecord> costumes;
};

// Appends the size bytes' characters to records, available and without a
// source package. Every count and offset is checked against the file before
// anything is appended: a version other than 2 is a version mismatch, a
// short header, a negative count or a table outside the file bad data
// naming it; on a problem records stay as they were.
ReadResult ReadCharacterList(const uint8_t* data, size_t size, DynArray<CharacterRecord>& records);

class CharacterResource : public Resource {
public:
    explicit CharacterResource(ResourceId resourceId) : Resource(resourceId) {}

    // Reads the file (ReadCharacterList); a bad one is fatal, "Character
    // Resource: version mismatch (%d != %d)" or "Character Resource: bad
    // file <path> (<what>)". Sets loaded.
    void Load(DataBuffer* data) override;

    DynArray<CharacterRecord> records;
};
