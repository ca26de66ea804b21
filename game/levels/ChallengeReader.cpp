/*
 * Reads a challenge file held in memory. Check validates the version, the size, the table bounds
 * and the names that must be terminated; ReadHeader then supplies the table offsets that ReadTile
 * and ReadObject need. Check does not compare the checksum: ComputeChecksum gives the value to
 * hold against the header's.
 */
#include "game/levels/ChallengeReader.h"

#include <cstring>

#include "engine/core/ByteReader.h"

namespace {

bool EndsInside(const uint8_t* field, size_t size) { return std::memchr(field, 0, size) != nullptr; }

}  // namespace

ReadResult ChallengeFile::Check() const {
    ByteReader reader(m_data, m_size, "header");
    reader.Seek(kChallengeVersionAt);
    // The version is judged before the full header size, so a short file of another version is
    // reported as a version mismatch.
    uint32_t version = reader.U32();
    if (reader.Failed()) return reader.Result();
    if (version != kChallengeVersion) return ReadResult::VersionMismatch(version, kChallengeVersion);
    if (m_size < kChallengeHeaderSize) return ReadResult::Bad("header");
    if (!EndsInside(m_data + kChallengeMusicNameAt, kChallengeMusicNameSize))
        return ReadResult::Bad("music name too long");
    // Must follow the size test above, since ReadHeader does not report a failed read.
    ChallengeHeader header = ReadHeader();
    if (!TableFits(header.tileTable, header.tileCount, kChallengeTileSize, m_size))
        return ReadResult::Bad("tile table");
    if (!TableFits(header.objectTable, header.objectCount, kChallengeObjectSize, m_size))
        return ReadResult::Bad("object table");
    for (uint32_t i = 0; i < header.objectCount; ++i) {
        const uint8_t* object = m_data + header.objectTable + static_cast<size_t>(i) * kChallengeObjectSize;
        // Only this type keeps text in its words; in other types the same bytes are numbers and
        // need no zero.
        if (ReadLEI32(object + kChallengeObjectParamsAt) != kChallengeMenuObjectType) continue;
        if (!EndsInside(object + kChallengeObjectMenuNameAt, kChallengeObjectMenuNameSize))
            return ReadResult::Bad("menu name too long in object", static_cast<int32_t>(i));
    }
    return ReadResult();
}

ChallengeHeader ChallengeFile::ReadHeader() const {
    ByteReader reader(m_data, m_size);
    ChallengeHeader header;
    reader.Seek(kChallengeVersionAt);
    header.version = reader.U32();
    reader.Seek(kChallengeChecksumAt);
    header.checksum = reader.U32();
    // The reads run on from the checksum without seeking: the name starts at 16 and the four table
    // fields at 80, 84, 88 and 92.
    reader.Bytes(header.musicName, kChallengeMusicNameSize);
    header.musicName[kChallengeMusicNameSize - 1] = '\0';
    header.tileTable = reader.U32();
    header.tileCount = reader.U32();
    header.objectTable = reader.U32();
    header.objectCount = reader.U32();
    return header;
}

ChallengeTile ChallengeFile::ReadTile(const ChallengeHeader& header, uint32_t index) const {
    ChallengeTile tile = {};
    // Worked out in 64 bits, because index 0x10000000 times 16 would wrap to 0 in 32.
    uint64_t at = header.tileTable + static_cast<uint64_t>(index) * kChallengeTileSize;
    // The bound is the file's size, not tileCount, so callers must keep index below the count. A
    // tile outside the file comes back all zero.
    if (!TableFits(at, 1, kChallengeTileSize, m_size)) return tile;
    const uint8_t* p = m_data + at;
    tile.number = ReadLE32(p + kChallengeTileNumberAt);
    tile.x = ReadLEI32(p + kChallengeTileXAt);
    tile.y = ReadLEI32(p + kChallengeTileYAt);
    tile.rail = ReadLE32(p + kChallengeTileRailAt);
    return tile;
}

ChallengeObject ChallengeFile::ReadObject(const ChallengeHeader& header, uint32_t index) const {
    ChallengeObject object = {};
    uint64_t at = header.objectTable + static_cast<uint64_t>(index) * kChallengeObjectSize;
    if (!TableFits(at, 1, kChallengeObjectSize, m_size)) return object;
    const uint8_t* p = m_data + at;
    std::memcpy(object.name, p + kChallengeObjectNameAt, kChallengeObjectNameSize);
    // Check does not test this name, so one that fills its 32 bytes is terminated here, in the
    // extra byte.
    object.name[kChallengeObjectNameSize] = '\0';
    object.x = ReadLEI32(p + kChallengeObjectXAt);
    object.y = ReadLEI32(p + kChallengeObjectYAt);
    object.spawnTime = ReadLEFloat(p + kChallengeObjectSpawnTimeAt);
    object.difficulty = ReadLEI32(p + kChallengeObjectDifficultyAt);
    const uint8_t* params = p + kChallengeObjectParamsAt;
    object.params.type = ReadLEI32(params);
    // The words follow the type: w 0 is word 1 at object byte 52, and w 11 is word 12 at byte 96,
    // ending the 100-byte object.
    for (int w = 0; w < kBeatParamsWordCount; ++w)
        object.params.words[w] = ReadLE32(params + 4 + 4 * static_cast<size_t>(w));
    return object;
}

uint32_t ChallengeFile::ComputeChecksum() const {
    // A file too short for a header gives 0, as the checksum reads up to byte 96.
    return m_size < kChallengeHeaderSize ? 0 : ComputeChallengeChecksum(m_data);
}

// Copies the whole field, including bytes after the terminator; out needs 33 bytes so that a full
// field still ends in a zero.
void GetChallengeMenuName(const BeatParams& params, char out[kChallengeObjectMenuNameSize + 1]) {
    for (size_t i = 0; i < kChallengeObjectMenuNameSize; ++i)
        out[i] = static_cast<char>(params.GetByte(static_cast<int>(kBeatParamsMenuNameAt + i)));
    out[kChallengeObjectMenuNameSize] = '\0';
}
