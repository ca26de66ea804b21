/*
 * Walks the bytes of an older save image once from front to back and fills the current image from
 * them. The order of the read calls is the stored layout, so moving, adding or dropping one shifts
 * everything after it. Differences between versions are expressed by the version range given with
 * each field and by the record counts chosen in ConvertSaveGameData. A failed read latches in the
 * reader, so the record functions run on without testing each field and their callers ask IsOk at
 * intervals.
 */
#include "game/save/SaveReader.h"

#include "engine/core/ByteOrder.h"

namespace {

// Before version 9 the image had fewer worlds, characters and treasures.
constexpr uint32_t kFullSizeVersion = 9;
constexpr int kOldWorldCount = 7;
constexpr int kOldCharacterCount = 9;
constexpr int kOldTreasureCount = 64;

void ReadLevelResult(SaveReader& in, SaveLevelResult& r) {
    // Each record starts on a 4-byte boundary, even though its first field is a single byte.
    in.Align(4);
    in.U8(r.completed, 0, 1);
    in.U8(r.alternateExit, 0, 1);
    in.U8(r.perfect, 0, 1);
    in.U8(r.treasureFound, 0, 1);
    in.U8(r.noCheckpoint, 0, 1);
    in.U8(r.perfectPlus, 0, 1);
    // The six bytes before this end at offset 6 of the record; the read itself skips two bytes of
    // padding to offset 8.
    in.U32(r.hits, 0, 1);
    in.U32(r.mostFinishes, 0, 1);
    in.U32(r.lowestScore, 0, 1);
    in.U32(r.bestScore, 0, 1);
    in.U8(r.lowestGold, 0, 1);
    in.U8(r.bestGold, 0, 1);
    in.U8(r.lowestMode, 0, 1);
    in.U8(r.highestMode, 0, 1);
    in.U8(r.goldAvailable, 0, 1);
    for (uint32_t& bits : r.goldBits) in.U32(bits, 0, 1);
    in.U32(r.completionCount, 0, 6);
    in.F32(r.quitSeconds, 0.0f, 6);
    in.F32(r.shortestSeconds, 0.0f, 1);
    in.F32(r.longestSeconds, 0.0f, 1);
}

// Must read unlocked first, since introSeen falls back to it. Version 7 has the dropped byte at
// offset 1, and version 8 has introSeen there; the results start at offset 4 in both.
void ReadLevel(SaveReader& in, SaveLevelRecord& level) {
    in.Align(4);
    in.U8(level.unlocked, 0, 1);
    // A byte of versions 3 to 7 that no later version has a use for.
    uint8_t unused = 0;
    in.U8(unused, 0, 3, 7);
    // Older versions showed a level's intro when it was unlocked.
    in.U8(level.introSeen, level.unlocked, 8);
    for (SaveLevelResult& result : level.results) ReadLevelResult(in, result);
}

// False when the data ended inside the world.
bool ReadWorld(SaveReader& in, SaveWorldRecord& world) {
    in.Align(4);
    in.U8(world.unlocked, 0, 1);
    in.U8(world.flag, 0, 2);
    if (!in.IsOk()) return false;
    for (SaveLevelRecord& level : world.levels) {
        ReadLevel(in, level);
        // Gives up at the first level that runs out of data, rather than passing through the
        // remaining ones with a stopped reader.
        if (!in.IsOk()) return false;
    }
    return true;
}

void ReadCharacter(SaveReader& in, SaveCharacterRecord& c) {
    in.Align(4);
    in.U8(c.unlocked, 0, 1);
    in.U32(c.foundCostumes, 0, 1);
    in.U32(c.unlockedCostumes, 0, 2);
    in.F32(c.playSeconds, 0.0f, 1);
    in.U32(c.levelsCompleted, 0, 1);
}

void ReadStatistics(SaveReader& in, GameStatistics& s) {
    in.Align(4);
    in.F32(s.distanceRun, 0.0f, 1);
    in.F32(s.distanceSlid, 0.0f, 1);
    in.U32(s.playCount, 0, 6);
    in.F32(s.totalSeconds, 0.0f, 6);
    in.U64(s.scoreSum, 0, 1);
    in.I32(s.goldCollected, 0, 1);
    // Has to stay in the sequence whether or not the value is used: without this read, each later
    // statistic would be taken from four bytes too early.
    in.U32(s.reserved28, 0, 1);
    in.U32(s.jumps, 0, 1);
    in.U32(s.loopsRun, 0, 1);
    in.U32(s.dances, 0, 1);
    in.U32(s.longestDanceCombo, 0, 1);
    in.F32(s.levelSeconds, 0.0f, 1);
    in.F32(s.runSeconds, 0.0f, 1);
    in.F32(s.danceSeconds, 0.0f, 1);
    in.F32(s.airSeconds, 0.0f, 1);
    in.F32(s.slideSeconds, 0.0f, 1);
    in.U32(s.consecutivePerfects, 0, 1);
    in.U32(s.obstaclesJumpedOver, 0, 1);
    in.U32(s.trampolinesJumpedOn, 0, 1);
    in.U32(s.obstaclesSlidUnder, 0, 1);
    in.U32(s.beatsBlocked, 0, 1);
    in.U32(s.obstaclesKicked, 0, 1);
    in.U32(s.obstaclesSlideKicked, 0, 1);
}

}  // namespace

SaveReader::SaveReader(const uint8_t* data, size_t size, uint32_t oldVersion)
    : m_data(data), m_size(size), m_position(0), m_oldVersion(oldVersion), m_ok(true) {}

// Both ends are inclusive and a negative last leaves the range open. A field stored from 3 to 7 is
// present in version 7 and absent in 8; one stored from 8 on is the reverse.
bool SaveReader::IsStored(int first, int last) const {
    if (m_oldVersion < static_cast<uint32_t>(first)) return false;
    return last < 0 || m_oldVersion <= static_cast<uint32_t>(last);
}

void SaveReader::Align(size_t alignment) {
    // Alignments 0 and 1 need no step, and returning here also keeps 0 out of the modulo below.
    if (!m_ok || alignment < 2) return;
    const size_t remainder = m_position % alignment;
    if (remainder == 0) return;
    // At position 6 with alignment 4 the remainder is 2, so the step is 2 and the position becomes
    // 8.
    const size_t step = alignment - remainder;
    // Compared without forming a sum that could pass the end.
    if (step > m_size - m_position) {
        m_ok = false;
        return;
    }
    m_position += step;
}

const uint8_t* SaveReader::Take(size_t alignment, size_t size) {
    if (!m_ok) return nullptr;
    Align(alignment);
    if (!m_ok) return nullptr;
    // The subtraction cannot wrap: m_position starts at 0 and moves only after a check like this
    // one, so it never exceeds m_size.
    if (size > m_size - m_position) {
        m_ok = false;
        return nullptr;
    }
    const uint8_t* at = m_data + m_position;
    m_position += size;
    return at;
}

void SaveReader::U8(uint8_t& out, uint8_t fallback, int first, int last) {
    if (!IsStored(first, last)) {
        out = fallback;
        return;
    }
    if (const uint8_t* at = Take(1, 1)) out = ReadU8(at);
}

void SaveReader::U32(uint32_t& out, uint32_t fallback, int first, int last) {
    if (!IsStored(first, last)) {
        out = fallback;
        return;
    }
    if (const uint8_t* at = Take(4, 4)) out = ReadLE32(at);
}

void SaveReader::I32(int32_t& out, int32_t fallback, int first, int last) {
    if (!IsStored(first, last)) {
        out = fallback;
        return;
    }
    if (const uint8_t* at = Take(4, 4)) out = ReadLEI32(at);
}

void SaveReader::F32(float& out, float fallback, int first, int last) {
    if (!IsStored(first, last)) {
        out = fallback;
        return;
    }
    if (const uint8_t* at = Take(4, 4)) out = ReadLEFloat(at);
}

void SaveReader::U64(uint64_t& out, uint64_t fallback, int first, int last) {
    if (!IsStored(first, last)) {
        out = fallback;
        return;
    }
    // Two little-endian halves, low word first: stored words 1 and 2 give 0x200000001. Asking for
    // all 8 bytes at once means a value cut off halfway is not used.
    if (const uint8_t* at = Take(4, 8))
        out = static_cast<uint64_t>(ReadLE32(at)) | (static_cast<uint64_t>(ReadLE32(at + 4)) << 32);
}

bool ConvertSaveGameData(const uint8_t* bytes, size_t size, SaveGameData& image) {
    // The version word is read directly, without the reader's bounds check, so its four bytes must
    // be known to exist.
    if (size < 4) return false;
    // The version decides the layout; the reader then passes over it.
    const uint32_t storedVersion = ReadLE32(bytes);
    SaveReader reader(bytes, size, storedVersion);
    uint32_t unused = 0;
    // Reads the version a second time only to move the cursor from 0 to 4, where the checksum
    // lies.
    reader.U32(unused, 0, 1);
    // Recomputed when the image is written next.
    reader.U32(image.checksum, 0, 1);

    // Of the converted versions only 9 has the full counts; 7 and 8 store 7 worlds, 9 characters
    // and 64 treasures.
    const bool full = storedVersion >= kFullSizeVersion;
    const int worldCount = full ? kSaveWorldCount : kOldWorldCount;
    const int characterCount = full ? kSaveCharacterCount : kOldCharacterCount;
    const int treasureCount = full ? kSaveTreasureCount : kOldTreasureCount;

    // Runs over the current count, not the stored one, so worlds missing from the old image are
    // reset without consuming any bytes.
    for (int w = 0; w < kSaveWorldCount; ++w) {
        if (w >= worldCount) {
            image.worlds[w] = SaveWorldRecord();
        } else if (!ReadWorld(reader, image.worlds[w])) {
            return false;
        }
    }

    for (int c = 0; c < kSaveCharacterCount; ++c) {
        // Once the data have run out, the remaining characters take defaults; the check after the
        // loop then refuses the whole image.
        if (c < characterCount && reader.IsOk()) {
            ReadCharacter(reader, image.characters[c]);
        } else {
            image.characters[c] = SaveCharacterRecord();
        }
    }
    if (!reader.IsOk()) return false;

    // Clears the entire array first, because the next loop covers only the stored count and would
    // leave the later entries untouched.
    for (uint8_t& treasure : image.treasures) treasure = 0;
    for (int n = 0; n < treasureCount; ++n) reader.U8(image.treasures[n], 0, 1);
    for (uint8_t& flag : image.flags) {
        flag = 0;
        reader.U8(flag, 0, 1);
    }
    for (uint8_t& reward : image.rewards) {
        reward = 0;
        reader.U8(reward, 0, 1);
    }
    ReadStatistics(reader, image.statistics);
    if (!reader.IsOk()) return false;

    // The preceding flags and rewards are single bytes, but the statistics and this block each
    // begin at a multiple of 4.
    reader.Align(4);
    reader.U8(image.difficulty, 1, 1);
    reader.U8(image.settingFlag, 1, 3);
    reader.F32(image.musicVolume, 1.0f, 1);
    reader.F32(image.sfxVolume, 1.0f, 1);
    reader.F32(image.displayCalibration, 1.0f, 1);
    reader.F32(image.brightness, 1.0f, 1);
    // One test covers all the settings above, as a failure in any of them stays set. Bytes left
    // over after brightness are not an error.
    return reader.IsOk();
}
