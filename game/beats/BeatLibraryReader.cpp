/*
 * Decodes a beat library's bytes into a header, records and data blocks, and checks the whole file
 * with the same decoding functions. Check has to pass first, because the Read functions return
 * plain values and report no failure. It goes from the header to the record table and then through
 * each record and its block, stopping at the first problem. The three type questions at the file's
 * level decide which fields of a block have to be well formed.
 */
#include "game/beats/BeatLibraryReader.h"

#include <cstring>

#include "engine/core/ByteReader.h"
#include "game/beats/BeatTypeFactory.h"

namespace {

constexpr size_t kHeaderSize = kBeatLibraryEffectsNameAt;

// The stored text of a field fills it: it has no terminator inside.
bool FillsField(const char* text, size_t fieldSize) { return strnlen(text, fieldSize) == fieldSize; }

// The order of the tests matters: the block's offset is proved to lie inside the file before
// ReadData follows it, and the type is known to be supported before it decides which texts are
// looked at.
ReadResult CheckRecord(const BeatLibraryFile& file, const BeatLibraryHeader& header, int index, size_t size) {
    BeatLibraryRecord record = file.ReadRecord(header, index);
    if (FillsField(record.name, kBeatLibraryNameSize))
        return ReadResult::Bad("template name too long in record", index);
    if (!BeatLibrary::IsSupportedType(record.type))
        return ReadResult::BadValue("BeatLibrary: unsupported beat type", record.type);
    // The block counts as a table of one entry: with an offset of 100 the file must have at least
    // 1872 bytes.
    if (!TableFits(record.dataOffset, 1, kBeatLibraryDataSize, size))
        return ReadResult::Bad("data block of record", index);
    BeatLibraryData data;
    file.ReadData(record, data);
    if (BeatTypeTakesSceneLists(record.type)) {
        for (int group = 0; group < kBeatLibraryGroupCount; ++group)
            if (FillsField(data.sceneLists[group], kBeatLibrarySceneListSize[group]))
                return ReadResult::Bad("scene list of record", index);
    }
    // Effect names are left unchecked when the library names no effects resource or the type does
    // not take them. Check has already turned away a null effectsName, so reading its first
    // character is allowed.
    if (header.effectsName[0] != '\0' && BeatTypeTakesEffectNames(record.type)) {
        for (const char* name : data.effectNames)
            if (FillsField(name, kBeatLibraryEffectNameSize))
                return ReadResult::Bad("effect name too long in record", index);
    }
    // The menu name lies over the params' words 1 to 8, bytes 4 to 35, so it is gathered byte by
    // byte before looking for its terminator.
    if (BeatTypeTakesParams(record.type) && data.params.type == kBeatLibraryMenuType) {
        uint8_t name[kBeatLibraryMenuNameSize];
        for (size_t i = 0; i < kBeatLibraryMenuNameSize; ++i)
            name[i] = data.params.GetByte(static_cast<int>(kBeatLibraryMenuNameAt + i));
        if (memchr(name, 0, sizeof name) == nullptr) return ReadResult::Bad("menu name too long in record", index);
    }
    return ReadResult();
}

}  // namespace

// A type not listed here answers true, so a new type whose block holds no scene lists must be
// added, or its list fields will be checked as text.
bool BeatTypeTakesSceneLists(int32_t type) {
    switch (type) {
        case 1:
        case 9:
        case 12:
        case 13:
        case 15:
        case 82:
        case 83:
            return false;
        default:
            return true;
    }
}

// These are the types for which the format gives the block's last two floats a meaning.
bool BeatTypeTakesEffectNames(int32_t type) { return type != 4 && type != 5 && type != 22; }

bool BeatTypeTakesParams(int32_t type) { return type != 1; }

ReadResult BeatLibraryFile::Check() const {
    ByteReader stored(m_data, m_size, "header");
    // Seeking to the end of the fixed header proves it is all there, which ReadHeader does not
    // report itself.
    stored.Seek(kHeaderSize);
    if (stored.Failed()) return stored.Result();
    BeatLibraryHeader header = ReadHeader();
    // The version comes before the effects name, so a file of another version is reported as such
    // and not as one with a bad name.
    if (header.version != kBeatLibraryVersion) return ReadResult::VersionMismatch(header.version, kBeatLibraryVersion);
    if (header.effectsName == nullptr) return ReadResult::Bad("effects name");
    int count = GetRecordCount(header);
    // Without records the table's offset is not read.
    if (count > 0 && !TableFits(header.recordTable, static_cast<uint64_t>(count), kBeatLibraryRecordSize, m_size))
        return ReadResult::Bad("record table");
    for (int i = 0; i < count; ++i) {
        ReadResult result = CheckRecord(*this, header, i, m_size);
        if (!result.Ok()) return result;
    }
    return ReadResult();
}

BeatLibraryHeader BeatLibraryFile::ReadHeader() const {
    ByteReader stored = ByteReader(m_data, m_size).Record(0, kHeaderSize);
    BeatLibraryHeader header;
    stored.Skip(4);
    header.version = stored.U32();
    stored.Skip(4);
    header.recordTable = stored.U32();
    header.recordCount = stored.I32();
    header.effectsName = nullptr;
    // The search for the terminator stops at the file's end. A file of exactly 20 bytes has no
    // room for even an empty name and gets null, which Check rejects.
    if (m_size > kHeaderSize && memchr(m_data + kHeaderSize, 0, m_size - kHeaderSize) != nullptr)
        header.effectsName = reinterpret_cast<const char*>(m_data + kHeaderSize);
    return header;
}

int BeatLibraryFile::GetRecordCount(const BeatLibraryHeader& header) const {
    return header.recordCount > 0 ? header.recordCount : 0;
}

BeatLibraryRecord BeatLibraryFile::ReadRecord(const BeatLibraryHeader& header, int index) const {
    // Records follow each other without gaps: with the table at 100, record 3 starts at 220.
    size_t at = header.recordTable + static_cast<size_t>(index) * kBeatLibraryRecordSize;
    ByteReader stored = ByteReader(m_data, m_size).Record(at, kBeatLibraryRecordSize);
    BeatLibraryRecord record;
    stored.Bytes(record.name, kBeatLibraryNameSize);
    // The array has one byte more than the field, so a name filling all 32 bytes is still
    // terminated; FillsField then finds a length of 32 and Check rejects it.
    record.name[kBeatLibraryNameSize] = '\0';
    record.type = stored.I32();
    record.dataOffset = stored.U32();
    return record;
}

// Every read moves the position on, so the order must match the file. The scene lists take 64 + 3
// * 512 = 1600 bytes and the effect names 96 more, which puts the width at 1696. Swapping or
// dropping a read would shift all the fields after it.
void BeatLibraryFile::ReadData(const BeatLibraryRecord& record, BeatLibraryData& out) const {
    ByteReader stored = ByteReader(m_data, m_size).Record(record.dataOffset, kBeatLibraryDataSize);
    for (int group = 0; group < kBeatLibraryGroupCount; ++group) {
        stored.Bytes(out.sceneLists[group], kBeatLibrarySceneListSize[group]);
        out.sceneLists[group][kBeatLibrarySceneListSize[group]] = '\0';
    }
    for (char* name : out.effectNames) {
        stored.Bytes(name, kBeatLibraryEffectNameSize);
        name[kBeatLibraryEffectNameSize] = '\0';
    }
    out.width = stored.F32();
    out.height = stored.F32();
    out.approachVelocity[0] = stored.F32();
    out.approachVelocity[1] = stored.F32();
    out.params.type = stored.I32();
    // Words count from 1 because the type just read takes the place of word 0.
    for (int n = 1; n <= kBeatParamsWordCount; ++n) out.params.SetWord(n, stored.U32());
    out.values[0] = stored.F32();
    out.values[1] = stored.F32();
}
