#pragma once
// Writes "Gameplay/tune.data": the 16-byte header and the value words the
// tuning table's rows name by byte offset (game/tuning/TuneDataFormat.h).
// Words no value was given for are zero; the checksum is computed when the
// file is built.

#include <cstdint>
#include <string>

#include "game/tuning/TuneDataFormat.h"

class TuneDataWriter {
public:
    // Every value word zero.
    TuneDataWriter();

    // Set the word at a byte offset of the file. False, changing nothing,
    // when offset is not a value word: below 16, past the last word or not a
    // multiple of 4.
    bool SetWord(int32_t offset, uint32_t word);
    bool SetInt(int32_t offset, int32_t value);
    bool SetFloat(int32_t offset, float value);
    // 1 or 0.
    bool SetBool(int32_t offset, bool value);
    // The word at a value offset; 0 for any other offset.
    uint32_t GetWord(int32_t offset) const;

    // The whole file: header words 0 and 1 zero, the byte count the file's
    // size, the checksum of the values.
    std::string Build() const;
    // Builds and writes the file at path; false with a reason in *error.
    bool WriteTo(const std::string& path, std::string* error) const;

private:
    // Index of the word at offset, or -1.
    static int WordIndex(int32_t offset);

    uint32_t m_words[kTuneDataWordCount];
};
