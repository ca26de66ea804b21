/*
 * Turns a SaveGameData into the byte image of a save and back, and computes the checksum that
 * guards it. The two image functions set a cursor at the fixed offset of a section, and the record
 * helpers move that cursor on field by field, so the order of calls in a helper is the layout of
 * its record. A Write helper and its Read twin must therefore list the same fields with the same
 * widths. The checksum runs over image bytes, not over the struct, so an image has to be written
 * before its checksum can be known.
 */
#include "game/save/SaveGameImage.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "engine/core/ByteOrder.h"

namespace {

// Writes fields one after the other from an offset; the caller keeps to the image.
class FieldWriter {
public:
    FieldWriter(uint8_t* bytes, size_t offset) : m_p(bytes + offset) {}
    void U8(uint8_t value) { *m_p++ = value; }
    // Copies raw bytes with no byte-order conversion, so it suits only arrays of single bytes.
    void Bytes(const uint8_t* values, size_t count) {
        std::memcpy(m_p, values, count);
        m_p += count;
    }
    void U32(uint32_t value) {
        WriteLE32(m_p, value);
        m_p += 4;
    }
    // The cast keeps the bit pattern: -1 goes out as FF FF FF FF, and FieldReader::I32 turns it
    // back into -1.
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void F32(float value) {
        uint32_t bits;
        // Copies the bits rather than converting the number, so 1.0f is stored as 0x3F800000 and
        // even a NaN passes through unchanged.
        std::memcpy(&bits, &value, sizeof bits);
        U32(bits);
    }
    void U64(uint64_t value) {
        // Low half first, which makes the two little-endian words one little-endian 64-bit value:
        // 0x100000002 becomes 02 00 00 00 01 00 00 00.
        U32(static_cast<uint32_t>(value));
        U32(static_cast<uint32_t>(value >> 32));
    }

private:
    uint8_t* m_p;
};

// Reads fields one after the other from an offset.
class FieldReader {
public:
    // Holds no end position, so the bytes must cover everything read through it.
    FieldReader(const uint8_t* bytes, size_t offset) : m_p(bytes + offset) {}
    uint8_t U8() { return *m_p++; }
    void Bytes(uint8_t* values, size_t count) {
        std::memcpy(values, m_p, count);
        m_p += count;
    }
    uint32_t U32() {
        uint32_t value = ReadLE32(m_p);
        m_p += 4;
        return value;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        uint32_t bits = U32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    uint64_t U64() {
        // Two separate statements fix the order of the reads; within one expression the compiler
        // could call U32 for the high half first.
        uint64_t low = U32();
        uint64_t high = U32();
        return low | (high << 32);
    }

private:
    const uint8_t* m_p;
};

// Must advance by exactly kSaveLevelResultSize, 60 bytes, or every later result in the worlds
// section shifts.
void WriteLevelResult(FieldWriter& out, const SaveLevelResult& r) {
    out.U8(r.completed);
    out.U8(r.alternateExit);
    out.U8(r.perfect);
    out.U8(r.treasureFound);
    out.U8(r.noCheckpoint);
    out.U8(r.perfectPlus);
    // Padding is carried over rather than skipped, which keeps the next field in place and lets
    // bytes found in a loaded save go back out as they were.
    out.Bytes(r.padding6, sizeof r.padding6);
    out.U32(r.hits);
    out.U32(r.mostFinishes);
    out.U32(r.lowestScore);
    out.U32(r.bestScore);
    out.U8(r.lowestGold);
    out.U8(r.bestGold);
    out.U8(r.lowestMode);
    out.U8(r.highestMode);
    out.U8(r.goldAvailable);
    out.Bytes(r.padding29, sizeof r.padding29);
    for (uint32_t bits : r.goldBits) out.U32(bits);
    out.U32(r.completionCount);
    out.F32(r.quitSeconds);
    out.F32(r.shortestSeconds);
    out.F32(r.longestSeconds);
}

void ReadLevelResult(FieldReader& in, SaveLevelResult& r) {
    r.completed = in.U8();
    r.alternateExit = in.U8();
    r.perfect = in.U8();
    r.treasureFound = in.U8();
    r.noCheckpoint = in.U8();
    r.perfectPlus = in.U8();
    in.Bytes(r.padding6, sizeof r.padding6);
    r.hits = in.U32();
    r.mostFinishes = in.U32();
    r.lowestScore = in.U32();
    r.bestScore = in.U32();
    r.lowestGold = in.U8();
    r.bestGold = in.U8();
    r.lowestMode = in.U8();
    r.highestMode = in.U8();
    r.goldAvailable = in.U8();
    in.Bytes(r.padding29, sizeof r.padding29);
    // The loop variable has to be a reference, otherwise the words read would be lost in a copy.
    for (uint32_t& bits : r.goldBits) bits = in.U32();
    r.completionCount = in.U32();
    r.quitSeconds = in.F32();
    r.shortestSeconds = in.F32();
    r.longestSeconds = in.F32();
}

// Writes 4 bytes of its own, then the levels at 244 bytes each: 4 for the level and one 60-byte
// result per difficulty.
void WriteWorld(FieldWriter& out, const SaveWorldRecord& world) {
    out.U8(world.unlocked);
    out.U8(world.flag);
    out.Bytes(world.padding2, sizeof world.padding2);
    for (const SaveLevelRecord& level : world.levels) {
        out.U8(level.unlocked);
        out.U8(level.introSeen);
        out.Bytes(level.padding2, sizeof level.padding2);
        for (const SaveLevelResult& result : level.results) WriteLevelResult(out, result);
    }
}

// Mirrors WriteWorld and leaves the cursor 4884 bytes further on, at the start of the next world.
void ReadWorld(FieldReader& in, SaveWorldRecord& world) {
    world.unlocked = in.U8();
    world.flag = in.U8();
    in.Bytes(world.padding2, sizeof world.padding2);
    for (SaveLevelRecord& level : world.levels) {
        level.unlocked = in.U8();
        level.introSeen = in.U8();
        in.Bytes(level.padding2, sizeof level.padding2);
        for (SaveLevelResult& result : level.results) ReadLevelResult(in, result);
    }
}

// One flag byte, three of padding and four 4-byte fields make the 20 bytes of
// kSaveCharacterRecordSize.
void WriteCharacter(FieldWriter& out, const SaveCharacterRecord& c) {
    out.U8(c.unlocked);
    out.Bytes(c.padding1, sizeof c.padding1);
    out.U32(c.foundCostumes);
    out.U32(c.unlockedCostumes);
    out.F32(c.playSeconds);
    out.U32(c.levelsCompleted);
}

void ReadCharacter(FieldReader& in, SaveCharacterRecord& c) {
    c.unlocked = in.U8();
    in.Bytes(c.padding1, sizeof c.padding1);
    c.foundCostumes = in.U32();
    c.unlockedCostumes = in.U32();
    c.playSeconds = in.F32();
    c.levelsCompleted = in.U32();
}

// The fields add up to the 96 bytes of kSaveStatisticsSize.
void WriteStatistics(FieldWriter& out, const GameStatistics& s) {
    out.F32(s.distanceRun);
    out.F32(s.distanceSlid);
    out.U32(s.playCount);
    out.F32(s.totalSeconds);
    // Four 4-byte fields come before it, so it lands at offset 16 of the statistics, byte 49516 of
    // the image, which is not a multiple of 8.
    out.U64(s.scoreSum);
    out.I32(s.goldCollected);
    out.U32(s.reserved28);
    out.U32(s.jumps);
    out.U32(s.loopsRun);
    out.U32(s.dances);
    out.U32(s.longestDanceCombo);
    out.F32(s.levelSeconds);
    out.F32(s.runSeconds);
    out.F32(s.danceSeconds);
    out.F32(s.airSeconds);
    out.F32(s.slideSeconds);
    out.U32(s.consecutivePerfects);
    out.U32(s.obstaclesJumpedOver);
    out.U32(s.trampolinesJumpedOn);
    out.U32(s.obstaclesSlidUnder);
    out.U32(s.beatsBlocked);
    out.U32(s.obstaclesKicked);
    out.U32(s.obstaclesSlideKicked);
}

// Same order as WriteStatistics; swapping two fields of equal width in only one of them would
// still fill the 96 bytes but exchange their values.
void ReadStatistics(FieldReader& in, GameStatistics& s) {
    s.distanceRun = in.F32();
    s.distanceSlid = in.F32();
    s.playCount = in.U32();
    s.totalSeconds = in.F32();
    s.scoreSum = in.U64();
    s.goldCollected = in.I32();
    s.reserved28 = in.U32();
    s.jumps = in.U32();
    s.loopsRun = in.U32();
    s.dances = in.U32();
    s.longestDanceCombo = in.U32();
    s.levelSeconds = in.F32();
    s.runSeconds = in.F32();
    s.danceSeconds = in.F32();
    s.airSeconds = in.F32();
    s.slideSeconds = in.F32();
    s.consecutivePerfects = in.U32();
    s.obstaclesJumpedOver = in.U32();
    s.trampolinesJumpedOn = in.U32();
    s.obstaclesSlidUnder = in.U32();
    s.beatsBlocked = in.U32();
    s.obstaclesKicked = in.U32();
    s.obstaclesSlideKicked = in.U32();
}

}  // namespace

// Stores data.checksum as it stands. SaveGame::Write computes the real one from the finished bytes
// and then overwrites that field in the buffer.
void WriteSaveGameImage(const SaveGameData& data, uint8_t* out) {
    FieldWriter header(out, kSaveVersionOffset);
    header.U32(data.version);
    header.U32(data.checksum);
    FieldWriter worlds(out, kSaveWorldsOffset);
    // One cursor runs through all worlds, so world 1 starts at 8 + 4884 = 4892.
    for (const SaveWorldRecord& world : data.worlds) WriteWorld(worlds, world);
    FieldWriter characters(out, kSaveCharactersOffset);
    for (const SaveCharacterRecord& c : data.characters) WriteCharacter(characters, c);
    // The treasures, flags, rewards and padding lie back to back from 49248 and end at 49500,
    // where the statistics begin.
    FieldWriter bytes(out, kSaveTreasuresOffset);
    bytes.Bytes(data.treasures, sizeof data.treasures);
    bytes.Bytes(data.flags, sizeof data.flags);
    bytes.Bytes(data.rewards, sizeof data.rewards);
    bytes.Bytes(data.padding49498, sizeof data.padding49498);
    FieldWriter statistics(out, kSaveStatisticsOffset);
    WriteStatistics(statistics, data.statistics);
    FieldWriter settings(out, kSaveDifficultyOffset);
    settings.U8(data.difficulty);
    settings.U8(data.settingFlag);
    // Fills bytes 49598 and 49599, so that the music volume starts at 49600.
    settings.Bytes(data.padding49598, sizeof data.padding49598);
    settings.F32(data.musicVolume);
    settings.F32(data.sfxVolume);
    settings.F32(data.displayCalibration);
    settings.F32(data.brightness);
    settings.U32(data.character);
    settings.U32(data.costume);
}

// Checks neither size nor values: ReadSaveGameData compares the size and checksum beforehand and
// brings the indices and settings into range afterwards.
void ReadSaveGameImage(const uint8_t* bytes, SaveGameData& data) {
    FieldReader header(bytes, kSaveVersionOffset);
    data.version = header.U32();
    data.checksum = header.U32();
    FieldReader worlds(bytes, kSaveWorldsOffset);
    for (SaveWorldRecord& world : data.worlds) ReadWorld(worlds, world);
    FieldReader characters(bytes, kSaveCharactersOffset);
    for (SaveCharacterRecord& c : data.characters) ReadCharacter(characters, c);
    FieldReader flagBytes(bytes, kSaveTreasuresOffset);
    flagBytes.Bytes(data.treasures, sizeof data.treasures);
    flagBytes.Bytes(data.flags, sizeof data.flags);
    flagBytes.Bytes(data.rewards, sizeof data.rewards);
    flagBytes.Bytes(data.padding49498, sizeof data.padding49498);
    FieldReader statistics(bytes, kSaveStatisticsOffset);
    ReadStatistics(statistics, data.statistics);
    FieldReader settings(bytes, kSaveDifficultyOffset);
    data.difficulty = settings.U8();
    data.settingFlag = settings.U8();
    settings.Bytes(data.padding49598, sizeof data.padding49598);
    data.musicVolume = settings.F32();
    data.sfxVolume = settings.F32();
    data.displayCalibration = settings.F32();
    data.brightness = settings.F32();
    data.character = settings.U32();
    data.costume = settings.U32();
}

// Works on raw bytes of any size, so ReadSaveGameData can check older, smaller layouts with it
// before converting them.
uint32_t ComputeSaveGameChecksum(const uint8_t* bytes, size_t size) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // Passing the running value on gives the same result as one pass over the joined ranges.
    crc = crc32(crc, bytes, static_cast<uInt>(size < 4 ? size : 4));
    // A full image adds 49624 - 8 = 49616 bytes here. With 5 to 8 bytes only the first four count,
    // and the test keeps size - 8 from wrapping around.
    if (size > 8) crc = crc32(crc, bytes + 8, static_cast<uInt>(size - 8));
    return static_cast<uint32_t>(crc);
}

// data.checksum may hold anything, since its four bytes are left out of the sum; data itself is
// not changed.
uint32_t ComputeSaveGameDataChecksum(const SaveGameData& data) {
    std::vector<uint8_t> image(kSaveGameImageSize);
    WriteSaveGameImage(data, image.data());
    return ComputeSaveGameChecksum(image.data(), image.size());
}
