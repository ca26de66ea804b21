/*
 * Checks that the names of a challenge fit their fields, then lays out header, tile table and
 * object table in one pass. Both table offsets can be computed from the tile count, so only the
 * size and checksum are reserved and patched at the end. Output reaches the caller, or the disk,
 * only after each check has passed.
 */
#include "authoring/ChallengeWriter.h"

#include <cstring>

#include "authoring/ByteWriter.h"

namespace {

// Type 15's menu name ends inside its 32 bytes (the low bytes of words 1 to 8).
bool MenuNameEnds(const BeatParamsDef& params) {
    // Byte i is taken from word i / 4, low byte first: byte 5 is bits 8 to 15 of words[1].
    for (size_t i = 0; i < kChallengeObjectMenuNameSize; ++i)
        if (((params.words[i / 4] >> (8 * (i % 4))) & 0xFF) == 0) return true;
    return false;
}

}  // namespace

bool BuildChallengeFile(const ChallengeDef& challenge, std::string* bytes, std::string* error) {
    // A name as long as the field is refused too, so at least one zero always follows it.
    if (challenge.musicName.size() >= kChallengeMusicNameSize) {
        *error = "music name too long: " + challenge.musicName;
        return false;
    }
    for (const ChallengeObjectDef& object : challenge.objects) {
        if (object.name.size() >= kChallengeObjectNameSize) {
            *error = "template name too long: " + object.name;
            return false;
        }
        // This name is packed into the parameter words, so it has no length to compare; a zero
        // byte is looked for instead.
        if (object.params.type == kChallengeMenuObjectType && !MenuNameEnds(object.params)) {
            *error = "menu name too long in object " + object.name;
            return false;
        }
    }

    ByteWriter out;
    out.U32(0);
    out.U32(challenge.version);
    size_t size = out.ReserveU32();
    size_t checksum = out.ReserveU32();
    out.Name(challenge.musicName, kChallengeMusicNameSize);
    out.U32(static_cast<uint32_t>(kChallengeHeaderSize));
    out.U32(static_cast<uint32_t>(challenge.tiles.size()));
    // Objects follow the last tile: 2 tiles of 16 bytes after the 96-byte header give 128.
    out.U32(static_cast<uint32_t>(kChallengeHeaderSize + challenge.tiles.size() * kChallengeTileSize));
    out.U32(static_cast<uint32_t>(challenge.objects.size()));
    for (const ChallengeTileDef& tile : challenge.tiles) {
        out.U32(tile.number);
        out.I32(tile.x);
        out.I32(tile.y);
        out.U32(tile.rail ? 1u : 0u);
    }
    for (const ChallengeObjectDef& object : challenge.objects) {
        out.Name(object.name, kChallengeObjectNameSize);
        out.I32(object.x);
        out.I32(object.y);
        out.F32(object.spawnTime);
        out.I32(object.difficulty);
        out.I32(object.params.type);
        for (uint32_t word : object.params.words) out.U32(word);
    }
    out.PatchU32(size, static_cast<uint32_t>(out.Position()));
    // Computed after the size is patched and while the checksum's own field is still zero; keep
    // this order, since the result depends on the bytes as they stand.
    out.PatchU32(checksum, ComputeChallengeChecksum(reinterpret_cast<const uint8_t*>(out.Data().data())));
    *bytes = out.Data();
    return true;
}

bool WriteChallengeFile(const std::string& path, const ChallengeDef& challenge, std::string* error) {
    std::string bytes;
    if (!BuildChallengeFile(challenge, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
