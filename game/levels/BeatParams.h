#pragma once
// A beat's placement parameters, as library and level files store them (52
// bytes): the type id (-1 for none) and twelve 32-bit value words whose
// meaning belongs to that beat type. Words are numbered 1 to 12 as the files
// count them; a float or int word is a view of the same bits. A type's
// text (the menu name of type 15) lies in the words' bytes, numbered from 4
// (the first byte of word 1) as in the file.

#include <cstdint>

constexpr int kBeatParamsWordCount = 12;
constexpr int kBeatParamsSize = 52;
// Type 15's menu name: the bytes 4 to 35, zero-terminated; the follow byte at 36.
constexpr int kBeatParamsMenuNameAt = 4;
constexpr int kBeatParamsMenuNameSize = 32;
constexpr int kBeatParamsFollowByteAt = 36;

struct BeatParams {
    int32_t type = -1;
    uint32_t words[kBeatParamsWordCount] = {};

    // dst becomes type -1 with every word zero; with a source, its type and
    // the words that type uses are copied: word 1 for types 1, 19 and 82;
    // words 1 and 2 for 9, 18 and 95; 1 to 3 for 12 and 30; all for 13; the
    // menu name (bounded copy, fatal when it fills its 32 bytes) and the
    // follow byte for 15; nothing more for any other type.
    static void Assign(BeatParams& dst, const BeatParams* src);

    // Word n, 1..12; out of range reads 0 and writes nothing.
    uint32_t GetWord(int n) const;
    int32_t GetInt(int n) const { return static_cast<int32_t>(GetWord(n)); }
    float GetFloat(int n) const;
    void SetWord(int n, uint32_t value);
    void SetInt(int n, int32_t value) { SetWord(n, static_cast<uint32_t>(value)); }
    void SetFloat(int n, float value);

    // The byte at offset 4..51 (the low byte of each word first); out of range reads 0 and writes nothing.
    uint8_t GetByte(int offset) const;
    void SetByte(int offset, uint8_t value);
};
static_assert(sizeof(BeatParams) == kBeatParamsSize, "beat params are stored as 52 bytes");
