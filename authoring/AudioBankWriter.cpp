/*
 * Checks a bank of audio samples and lays it out as a header, one fixed-size record per entry and
 * then all samples in one run. The checking loop also adds up the sample bytes, so every offset is
 * known before writing and nothing has to be patched. WriteAudioBank builds the bytes in memory
 * before it opens a file.
 */
#include "authoring/AudioBankWriter.h"

#include <set>

#include "authoring/ByteWriter.h"
#include "engine/audio/AudioBankFormat.h"
#include "engine/audio/AudioProjectFormat.h"

namespace {

bool Fail(std::string* error, const std::string& reason) {
    if (error != nullptr) *error = reason;
    return false;
}

}  // namespace

bool BuildAudioBank(const AudioBankDef& bank, std::string* bytes, std::string* error) {
    if (bank.groupName.empty() || bank.groupName.size() >= kAudioNameSize) return Fail(error, "bad group name");
    // Bytes above 0x7F are refused whether char is signed (negative, below 0x20) or unsigned
    // (above 0x7E).
    for (char c : bank.groupName)
        if (c < 0x20 || c > 0x7E) return Fail(error, "bad group name");
    if (bank.sampleRate < kAudioMinSampleRate || bank.sampleRate > kAudioMaxSampleRate)
        return Fail(error, "bad sample rate");
    if (bank.entries.size() > kAudioMaxBankEntries) return Fail(error, "too many entries");
    std::set<int32_t> ids;
    uint64_t dataSize = 0;
    for (const AudioBankEntryDef& entry : bank.entries) {
        const std::string which = "entry of event " + std::to_string(entry.eventId);
        if (entry.eventId < 0) return Fail(error, "negative event id");
        if (!ids.insert(entry.eventId).second) return Fail(error, which + ": id repeated");
        if (entry.channels < 1 || entry.channels > static_cast<int>(kAudioMaxChannels))
            return Fail(error, which + ": bad channel count");
        // Relies on the channel test above, which rules out a division by zero. Seven samples in
        // two channels are refused.
        if (entry.samples.size() % static_cast<size_t>(entry.channels) != 0)
            return Fail(error, which + ": not a whole number of frames");
        dataSize += entry.samples.size() * 2;
    }
    // Calculated, not measured, so each record written below must take exactly kAudioBankEntrySize
    // bytes.
    uint64_t dataOffset = kAudioBankHeaderSize + bank.entries.size() * kAudioBankEntrySize;
    // Summed in 64 bits so that a total too large for the 32-bit fields is seen here and does not
    // wrap.
    if (dataOffset + dataSize > UINT32_MAX) return Fail(error, "bank too large");

    ByteWriter out;
    out.U32(kAudioBankMagic);
    out.U32(kAudioBankVersion);
    out.U32(bank.sampleRate);
    out.U32(static_cast<uint32_t>(bank.entries.size()));
    out.U32(static_cast<uint32_t>(kAudioBankHeaderSize));
    out.U32(static_cast<uint32_t>(dataOffset));
    out.U32(static_cast<uint32_t>(dataSize));
    out.Name(bank.groupName, kAudioNameSize);
    // Counts from the start of the sample data, not of the file. An entry of 100 stereo frames has
    // 200 samples, so the next one starts 400 bytes later.
    uint32_t offset = 0;
    for (const AudioBankEntryDef& entry : bank.entries) {
        out.I32(entry.eventId);
        out.U16(static_cast<uint16_t>(entry.channels));
        out.U16(0);
        out.U32(offset);
        out.U32(static_cast<uint32_t>(entry.samples.size() / static_cast<size_t>(entry.channels)));
        offset += static_cast<uint32_t>(entry.samples.size() * 2);
    }
    // Must keep the order of the records, since their offsets assume it.
    for (const AudioBankEntryDef& entry : bank.entries)
        for (int16_t sample : entry.samples) out.U16(static_cast<uint16_t>(sample));
    *bytes = out.Data();
    return true;
}

bool WriteAudioBank(const std::string& path, const AudioBankDef& bank, std::string* error) {
    std::string bytes;
    if (!BuildAudioBank(bank, &bytes, error)) return false;
    ByteWriter out;
    out.Bytes(bytes);
    if (!out.WriteTo(path)) return Fail(error, "cannot write " + path);
    return true;
}
