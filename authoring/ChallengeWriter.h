#pragma once
// Writes challenge files (".challenge", version 16, game/levels/ChallengeFormat.h):
// the 96-byte header with its checksum, the tile table, then the object
// table.

#include <cstdint>
#include <string>
#include <vector>

#include "authoring/BeatLibraryWriter.h"
#include "game/levels/ChallengeFormat.h"

struct ChallengeTileDef {
    uint32_t number = 1;  // from 1, into the tile library's tile list, or its rail list
    int32_t x = 0;
    int32_t y = 0;
    bool rail = false;
};

struct ChallengeObjectDef {
    std::string name;  // the beat template, at most 31 characters
    int32_t x = 0;
    int32_t y = 0;
    float spawnTime = 0.0f;
    int32_t difficulty = 0;
    BeatParamsDef params;  // type 15: the in-level menu (TutorialPromptParams)
};

// A placement of the named beat template at (x, y), every other field at its default.
inline ChallengeObjectDef ChallengeObjectAt(const char* name, int32_t x, int32_t y) {
    ChallengeObjectDef object;
    object.name = name;
    object.x = x;
    object.y = y;
    return object;
}

struct ChallengeDef {
    std::string musicName;  // "" for none; at most 63 characters, without ".mus"
    std::vector<ChallengeTileDef> tiles;
    std::vector<ChallengeObjectDef> objects;
    uint32_t version = kChallengeVersion;
};

// The file's bytes; false with a reason in *error when a name does not fit its field.
bool BuildChallengeFile(const ChallengeDef& challenge, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteChallengeFile(const std::string& path, const ChallengeDef& challenge, std::string* error);
