#pragma once
// Writes beat libraries (".beatlib", version 23, game/beats/BeatLibraryFormat.h):
// the header with the effects name, the 40-byte records, then one 1772-byte
// data block per record, in record order.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/beats/BeatLibraryFormat.h"

// A beat's placement parameters as stored: the type id (-1 for none) and
// twelve words, word n at words[n - 1].
struct BeatParamsDef {
    int32_t type = -1;
    std::array<uint32_t, 12> words{};
};

// The parameters of each type that has them, in the words it reads.
BeatParamsDef BonkTriggerParams(int32_t bonkKind);                            // 1: 0 sets the plain-bonk flag
BeatParamsDef SoundTriggerParams(int32_t soundEvent, float volume);           // 9: -1 for a chord note
BeatParamsDef ShakeTriggerParams(float strength, float beats, float rumble);  // 12
BeatParamsDef CameraTriggerParams(const std::array<float, 12>& values);       // 13
// 15: a name of at most 31 characters (a longer one fails the build) and the follow byte.
BeatParamsDef TutorialPromptParams(const std::string& menuName, uint8_t follow);
BeatParamsDef GoldParams(int32_t coinId);      // 18
BeatParamsDef TreasureParams(int32_t number);  // 19: 1..64 a treasure slot, 0 none, -k a run collectible
// 30: exit world number (world index + 1; 0 the current world), exit level
// number (level index + 1), exit id (0 the ordinary end).
BeatParamsDef EndSequenceParams(int32_t exitWorld, int32_t exitLevel, int32_t exitId);
BeatParamsDef FormationParams(int32_t group);                      // 82: group number, from 1
BeatParamsDef RetroCartridgeParams(int32_t world, int32_t level);  // 95: world index 5 or 6, level index

struct BeatLibraryRecordDef {
    std::string name;  // at most 31 characters
    int32_t type = 0;
    // Scene names separated by ';' ("none.yet" for an empty slot); group 0
    // holds at most 63 characters, the others 511.
    std::array<std::string, kBeatLibraryGroupCount> sceneLists{};
    std::array<std::string, kBeatLibraryEffectSlotCount> effectNames{};  // at most 31 characters each
    float width = 1.0f;
    float height = 1.0f;
    std::array<float, 2> approachVelocity{};
    BeatParamsDef params;
    std::array<float, 2> values{};  // at 1764 and 1768 (types 4, 5 and 22)
};

struct BeatLibraryDef {
    std::string effectsName;  // "" for none; any length, no zero byte
    std::vector<BeatLibraryRecordDef> records;
    uint32_t version = kBeatLibraryVersion;
};

// The file's bytes; false with a reason in *error when a name or list does not fit its field.
bool BuildBeatLibraryFile(const BeatLibraryDef& library, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteBeatLibraryFile(const std::string& path, const BeatLibraryDef& library, std::string* error);
