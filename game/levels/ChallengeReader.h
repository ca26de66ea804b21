#pragma once
// Reads a challenge file's bytes (ChallengeFormat.h) field by field and
// checks everything the loader will read before it reads it, so that a bad
// file is refused whole and a fuzzer can feed any bytes.

#include <cstddef>
#include <cstdint>

#include "engine/core/ReadResult.h"
#include "game/levels/BeatParams.h"
#include "game/levels/ChallengeFormat.h"

// One placed tile.
struct ChallengeTile {
    uint32_t number;  // from 1, into the tile or rail list
    int32_t x;
    int32_t y;
    uint32_t rail;  // 0: the tile list, else the rail list
};

// One placed object (beat).
struct ChallengeObject {
    char name[kChallengeObjectNameSize + 1];  // the stored bytes, terminated after them
    int32_t x;
    int32_t y;
    float spawnTime;
    int32_t difficulty;  // placed for players whose difficulty index is at least this
    BeatParams params;   // type 15: the menu name in bytes 4 to 35
};

struct ChallengeHeader {
    uint32_t version;
    uint32_t checksum;
    char musicName[kChallengeMusicNameSize];  // terminated inside the field after a good Check
    uint32_t tileTable;
    uint32_t tileCount;
    uint32_t objectTable;
    uint32_t objectCount;
};

class ChallengeFile {
public:
    ChallengeFile(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    // In this order: the version (16; a version mismatch), the header inside
    // the file, the music name ending inside its field, both tables inside
    // the file, and the menu name of every placement of type 15 ending
    // inside its field (bad data naming the object). For
    // FailBadFile("ChallengeResource", ...).
    ReadResult Check() const;

    // Reads past the end give zeros; call after a good Check.
    ChallengeHeader ReadHeader() const;
    ChallengeTile ReadTile(const ChallengeHeader& header, uint32_t index) const;
    ChallengeObject ReadObject(const ChallengeHeader& header, uint32_t index) const;
    // The checksum of the header as the file should store it.
    uint32_t ComputeChecksum() const;

private:
    const uint8_t* m_data;
    size_t m_size;
};

// A type-15 placement's menu name, copied out of the params (always terminated).
void GetChallengeMenuName(const BeatParams& params, char out[kChallengeObjectMenuNameSize + 1]);
