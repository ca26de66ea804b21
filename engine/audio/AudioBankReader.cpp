/*
 * Validates an audio bank held in memory and builds a table of its entries, sorted so that lookups
 * can use binary search. Reading goes from the header to the table bounds, then the records, then
 * the sort, and each stage relies on the checks before it. The samples are not copied, so the
 * bytes must outlive the bank data.
 */
#include "engine/audio/AudioBankReader.h"

#include <algorithm>

#include "engine/core/ByteReader.h"

namespace {

AudioReadResult Bad(const char* what, int32_t index) { return BadAudioData(what, index); }

bool ById(const AudioBankEntry& a, const AudioBankEntry& b) { return a.eventId < b.eventId; }

}  // namespace

AudioReadResult ReadAudioBank(const uint8_t* data, size_t size, AudioBankData* out) {
    // The sample pointer and size stay empty until the last check has passed, so a refused bank
    // never exposes samples.
    out->groupName[0] = '\0';
    out->sampleRate = 0;
    out->samples = nullptr;
    out->sampleBytes = 0;
    ByteReader header(data, size);
    uint32_t magic = header.U32();
    uint32_t version = header.U32();
    if (header.Failed()) return Bad("header outside the file", -1);
    AudioReadResult start = CheckAudioMagicAndVersion(magic, version, kAudioBankMagic, kAudioBankVersion);
    if (start.status != AudioReadStatus::kOk) return start;
    uint32_t sampleRate = header.U32();
    uint32_t entryCount = header.U32();
    uint32_t entryTable = header.U32();
    uint32_t dataOffset = header.U32();
    uint32_t dataSize = header.U32();
    // The reader has consumed only the first 28 bytes here. The size test covers the 64 name bytes
    // after them, which are read through a plain pointer next.
    if (header.Failed() || size < kAudioBankHeaderSize) return Bad("header outside the file", -1);
    if (!ReadAudioName(data + kAudioBankGroupName, out->groupName)) return Bad("bad group name", -1);
    if (sampleRate < kAudioMinSampleRate || sampleRate > kAudioMaxSampleRate) return Bad("bad sample rate", -1);
    // Checked before the count sizes the array, so a corrupt header cannot ask for a huge
    // allocation.
    if (entryCount > kAudioMaxBankEntries) return Bad("too many entries", -1);
    if (!TableFits(entryTable, entryCount, kAudioBankEntrySize, size)) return Bad("entry records outside the file", -1);
    if (!TableFits(dataOffset, dataSize, 1, size)) return Bad("sample data outside the file", -1);

    out->entries.SetNum(static_cast<int>(entryCount));
    for (uint32_t i = 0; i < entryCount; ++i) {
        const int32_t index = static_cast<int32_t>(i);
        ByteReader reader(data, size);
        reader.Seek(entryTable + static_cast<size_t>(i) * kAudioBankEntrySize);
        AudioBankEntry& entry = out->entries[index];
        entry.eventId = reader.I32();
        entry.channels = reader.U16();
        uint16_t zero = reader.U16();
        entry.sampleOffset = reader.U32();
        entry.frames = reader.U32();
        if (reader.Failed()) return Bad("entry records outside the file", index);
        if (entry.eventId < 0) return Bad("negative event id", index);
        if (entry.channels < 1 || entry.channels > kAudioMaxChannels) return Bad("bad channel count", index);
        if (zero != 0) return Bad("reserved field not zero", index);
        if (entry.sampleOffset % 2 != 0) return Bad("odd sample offset", index);
        // The offset is relative to the sample data, so the limit is dataSize and not the file
        // size. For example, 100 stereo frames take 400 bytes, and at offset 200 they need at
        // least 600 bytes of sample data.
        if (!TableFits(entry.sampleOffset, entry.frames, static_cast<uint64_t>(entry.channels) * 2, dataSize))
            return Bad("samples outside the sample data", index);
    }
    // Sorting brings equal ids together, so comparing neighbours finds every repeat. Positions no
    // longer match the file's record order by then, hence the index of -1 in that problem.
    std::stable_sort(out->entries.begin(), out->entries.end(), ById);
    for (int i = 1; i < out->entries.Num(); ++i)
        if (out->entries[i - 1].eventId == out->entries[i].eventId) return Bad("event id repeated", -1);

    out->sampleRate = sampleRate;
    out->samples = data + dataOffset;
    out->sampleBytes = dataSize;
    return AudioReadResult();
}

const AudioBankEntry* FindAudioBankEntry(const AudioBankData& bank, int32_t eventId) {
    AudioBankEntry key{};
    key.eventId = eventId;
    const AudioBankEntry* found = std::lower_bound(bank.entries.begin(), bank.entries.end(), key, ById);
    // The search stops at the first id not below the wanted one, which may be a different id: with
    // entries 3 and 7, looking for 5 lands on 7 and gives null.
    if (found == bank.entries.end() || found->eventId != eventId) return nullptr;
    return found;
}
