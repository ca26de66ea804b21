/*
 * Turns the bytes of a character list file into character records with their costumes. It goes
 * over the entries twice: the first pass checks every costume table against the file's size, the
 * second builds the records, so a bad file leaves the caller's array as it was. Loading as a
 * resource wraps this and turns a failed read into a fatal error that names the file.
 */
#include "game/zavuzi/CharacterResource.h"

#include "engine/core/ByteReader.h"
#include "engine/core/Path.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/resource/PackageDirectory.h"
#include "engine/resource/ResourceDatabase.h"

namespace {

const char kClassName[] = "Character Resource";

// A character entry as the file holds it, before its costumes are read.
struct CharacterEntry {
    int32_t slot;
    char name[kCharacterTextSize];
    int32_t costumeCount;
    uint32_t costumeOffset;
};

// Up to the first NUL of the 64-byte field.
void ReadText(ByteReader& reader, char (&out)[kCharacterTextSize]) {
    // The array is one byte longer than the field, so a text that fills all 64 bytes still ends in
    // the NUL written next.
    reader.Bytes(out, kCharlistTextSize);
    out[kCharlistTextSize] = '\0';
}

void ReadCharacterEntry(ByteReader& reader, CharacterEntry& entry) {
    entry.slot = reader.I32();
    ReadText(reader, entry.name);
    entry.costumeCount = reader.I32();
    entry.costumeOffset = reader.U32();
}

// The reads follow the file's field order, which differs from the order of the struct's members:
// the map icon comes before the trail texture. Two 4-byte numbers and eight 64-byte fields make up
// the 520 bytes.
void ReadCostumeEntry(ByteReader& reader, CostumeRecord& costume) {
    costume.present = 1;
    costume.id = reader.I32();
    costume.trailBlendMode = reader.U32();
    ReadText(reader, costume.displayName);
    ReadText(reader, costume.animationName);
    ReadText(reader, costume.selectorModelName);
    // This field is not kept, but it must be stepped over or every later text would be read 64
    // bytes too early.
    reader.Skip(kCharlistTextSize);
    ReadText(reader, costume.mapIconName);
    ReadText(reader, costume.trailTextureName);
    ReadText(reader, costume.cardName);
    ReadText(reader, costume.platformModelName);
}

// The entry of character i; the caller has checked that the table fits.
CharacterEntry EntryAt(const ByteReader& file, uint32_t entriesOffset, int i) {
    // With the table at offset 20, entry 2 starts at 20 + 2 * 76 = 172. The reader covers that one
    // entry only.
    ByteReader reader =
        file.Record(entriesOffset + static_cast<size_t>(i) * kCharlistCharacterSize, kCharlistCharacterSize);
    reader.Name("character entry", i);
    CharacterEntry entry;
    ReadCharacterEntry(reader, entry);
    return entry;
}

}  // namespace

ReadResult ReadCharacterList(const uint8_t* data, size_t size, DynArray<CharacterRecord>& records) {
    ByteReader file(data, size, "header");
    file.Skip(4);
    uint32_t version = file.U32();
    // Tested before the version is compared, so that a file too short to hold one is reported as
    // short and not as a mismatch.
    if (file.Failed()) return file.Result();
    if (version != kCharlistVersion) return ReadResult::VersionMismatch(version, kCharlistVersion);
    file.Skip(4);
    int32_t count = file.I32();
    uint32_t entriesOffset = file.U32();
    if (file.Failed()) return file.Result();
    // The sign is tested before the cast, which would turn -1 into a huge unsigned count. Two
    // entries at offset 20 need a file of at least 172 bytes.
    if (count < 0 || !TableFits(entriesOffset, static_cast<uint64_t>(count), kCharlistCharacterSize, size))
        return ReadResult::Bad("character table");

    // Every costume table is checked before anything is built.
    for (int i = 0; i < count; ++i) {
        CharacterEntry entry = EntryAt(file, entriesOffset, i);
        if (entry.costumeCount < 0 ||
            !TableFits(entry.costumeOffset, static_cast<uint64_t>(entry.costumeCount), kCharlistCostumeSize, size))
            return ReadResult::Bad("costume table of character", i);
    }

    records.Reserve(records.Num() + count);
    for (int i = 0; i < count; ++i) {
        CharacterEntry entry = EntryAt(file, entriesOffset, i);
        // The reference is taken after the append, and the loop below grows only this record's
        // costumes, so it stays valid until the next character.
        CharacterRecord& record = records[records.Append(CharacterRecord())];
        record.available = 1;
        // Kept as the file gives it, even out of range or repeated; CharacterList::Merge settles
        // both.
        record.index = entry.slot;
        static_assert(sizeof record.name == sizeof entry.name, "one text size");
        for (int c = 0; c < kCharacterTextSize; ++c) record.name[c] = entry.name[c];
        record.costumes.Reserve(entry.costumeCount);
        for (int k = 0; k < entry.costumeCount; ++k) {
            ByteReader reader =
                file.Record(entry.costumeOffset + static_cast<size_t>(k) * kCharlistCostumeSize, kCharlistCostumeSize);
            CostumeRecord& costume = record.costumes[record.costumes.Append(CostumeRecord())];
            ReadCostumeEntry(reader, costume);
        }
    }
    return ReadResult();
}

void CharacterResource::Load(DataBuffer* data) {
    // No buffer is read as a file of zero bytes, which fails at the header.
    const uint8_t* bytes = data != nullptr ? data->data : nullptr;
    size_t size = data != nullptr ? data->used : 0;
    ReadResult result = ReadCharacterList(bytes, size, records);
    if (!result.Ok()) {
        // The whole path, so that a package's list is told from the base one.
        ResourceRecord* record = GetDatabaseRecord();
        Path file;
        if (record != nullptr && record->dir != nullptr)
            file.Format("%s/%s", record->dir->path.text, record->name);
        else if (record != nullptr)
            file.Format("%s", record->name);
        FailBadFile(kClassName, file.text, result);
    }
    // Reached only after a good read, since FailBadFile is fatal.
    SetLoaded();
}
