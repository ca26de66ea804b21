/*
 * Holds the value words of a tuning file in memory and builds the file from them. Each setter
 * reduces its value to a 32-bit word and passes through one offset check, so a bad offset never
 * touches the array.
 */
#include "authoring/TuneDataWriter.h"

#include <cstring>

#include "authoring/ByteWriter.h"

TuneDataWriter::TuneDataWriter() : m_words{} {}

int TuneDataWriter::WordIndex(int32_t offset) {
    if (offset < static_cast<int32_t>(kTuneDataValuesOffset) ||
        offset > static_cast<int32_t>(kTuneDataLastValueOffset) || offset % 4 != 0)
        return -1;
    // Offset 16 gives index 0 and offset 24 gives index 2.
    return (offset - static_cast<int32_t>(kTuneDataValuesOffset)) / 4;
}

bool TuneDataWriter::SetWord(int32_t offset, uint32_t word) {
    int index = WordIndex(offset);
    if (index < 0) return false;
    m_words[index] = word;
    return true;
}

bool TuneDataWriter::SetInt(int32_t offset, int32_t value) { return SetWord(offset, static_cast<uint32_t>(value)); }

bool TuneDataWriter::SetFloat(int32_t offset, float value) {
    uint32_t bits;
    // Stores the float's bit pattern, not a converted number: 1.0f becomes 0x3F800000.
    std::memcpy(&bits, &value, sizeof bits);
    return SetWord(offset, bits);
}

bool TuneDataWriter::SetBool(int32_t offset, bool value) { return SetWord(offset, value ? 1u : 0u); }

uint32_t TuneDataWriter::GetWord(int32_t offset) const {
    int index = WordIndex(offset);
    // A result of 0 can mean a zero word or a bad offset.
    return index < 0 ? 0 : m_words[index];
}

std::string TuneDataWriter::Build() const {
    ByteWriter out;
    out.U32(0);
    out.U32(0);
    out.U32(static_cast<uint32_t>(kTuneDataSize));
    size_t checksum = out.ReserveU32();
    for (uint32_t word : m_words) out.U32(word);
    // The checksum is taken only once all the value words are in the buffer, then put in the slot
    // reserved as the header's fourth word.
    out.PatchU32(checksum, ComputeTuneDataChecksum(reinterpret_cast<const uint8_t*>(out.Data().data())));
    return out.Data();
}

bool TuneDataWriter::WriteTo(const std::string& path, std::string* error) const {
    ByteWriter out;
    out.Bytes(Build());
    if (out.WriteTo(path)) return true;
    *error = "cannot write " + path;
    return false;
}
