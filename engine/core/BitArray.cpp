/*
 * Stores a fixed number of bits in 32-bit words on the heap, bit i in word i / 32 at position i %
 * 32. The size is set at construction and no operation here changes it. Searches skip whole words
 * before looking at bits, and the bulk operations work on words without regard to the bit count.
 */
#include "engine/core/BitArray.h"

#include <cstring>

#include "engine/platform/os/FatalError.h"

// Rounds up to whole words: 33 bits take 2, and 0 bits take none. The sum is made in 64 bits
// because 4294967295 + 31 would wrap to 30 in 32 bits and give no words at all. The trailing ()
// zeroes the words.
BitArray::BitArray(uint32_t bitCount)
    : m_words(nullptr), m_bitCount(bitCount), m_wordCount(static_cast<uint32_t>((uint64_t{bitCount} + 31) / 32)) {
    m_words = new uint32_t[m_wordCount]();
}

BitArray::BitArray(const BitArray& other)
    : m_words(new uint32_t[other.m_wordCount]), m_bitCount(other.m_bitCount), m_wordCount(other.m_wordCount) {
    std::memcpy(m_words, other.m_words, m_wordCount * sizeof(uint32_t));
}

BitArray::~BitArray() {
    delete[] m_words;
    m_words = nullptr;
}

uint32_t BitArray::CountSet() const {
    uint32_t count = 0;
    // Goes by the bit count and not by words, so a 40-bit array after SetAll counts 40, although
    // its two words hold 64 ones.
    for (uint32_t i = 0; i < m_bitCount; ++i) count += IsSet(i) ? 1 : 0;
    return count;
}

bool BitArray::AnySet() const {
    for (uint32_t i = 0; i < m_wordCount; ++i)
        if (m_words[i] != 0) return true;
    return false;
}

// With word 0 empty and word 1 equal to 0x10 the answer is 32 + 4 = 36.
int BitArray::FindFirstSet() const {
    for (uint32_t word = 0; word < m_wordCount; ++word) {
        if (m_words[word] == 0) continue;
        for (int bit = 0; bit < 32; ++bit)
            if ((m_words[word] >> bit) & 1u) return static_cast<int>(word * 32) + bit;
    }
    return -1;
}

int BitArray::FindLastSet() const {
    // The test decrements after comparing, so the body sees the last word down to word 0 and the
    // unsigned counter ends the loop without wrapping into it.
    for (uint32_t word = m_wordCount; word-- > 0;) {
        if (m_words[word] == 0) continue;
        for (int bit = 31; bit >= 0; --bit)
            if ((m_words[word] >> bit) & 1u) return static_cast<int>(word * 32) + bit;
    }
    return 0;
}

bool BitArray::FindFirstClear(int* index) const {
    for (uint32_t word = 0; word < m_wordCount; ++word) {
        if (m_words[word] == 0xffffffffu) continue;
        for (int bit = 0; bit < 32; ++bit) {
            if (((m_words[word] >> bit) & 1u) == 0) {
                *index = static_cast<int>(word * 32) + bit;
                return true;
            }
        }
    }
    return false;
}

// Both ends are included and bit from lands in bit 0: with bits 4 and 6 set, GetBits(4, 6) gives
// 5. A range longer than 32 bits is cut to its first 32.
uint32_t BitArray::GetBits(uint32_t from, uint32_t to) const {
    uint32_t bits = 0;
    if (from > to) return 0;
    for (uint32_t i = from; i <= to && i - from < 32; ++i)
        if (IsSet(i)) bits |= 1u << (i - from);
    return bits;
}

void BitArray::Save(uint32_t* out) const { std::memcpy(out, m_words, m_wordCount * sizeof(uint32_t)); }

void BitArray::Load(const void* words, size_t byteCount) {
    // Counts come from model and scene files: never copy past our own words.
    if (byteCount > size_t{m_wordCount} * sizeof(uint32_t))
        FatalError("BitArray: %zu bytes do not fit a mask of %u bits", byteCount, m_bitCount);
    // Fewer bytes replace only the front: 4 bytes loaded into a 64-bit array leave bits 32 to 63
    // as they were.
    std::memcpy(m_words, words, byteCount);
}

void BitArray::SetAll() { std::memset(m_words, 0xff, m_wordCount * sizeof(uint32_t)); }
void BitArray::ClearAll() { std::memset(m_words, 0, m_wordCount * sizeof(uint32_t)); }

bool BitArray::operator==(const BitArray& other) const {
    // This array's word count decides how much of both is compared, so both must be of the same
    // size. The same holds for |= and = below.
    return m_wordCount == 0 || std::memcmp(m_words, other.m_words, m_wordCount * sizeof(uint32_t)) == 0;
}

BitArray& BitArray::operator|=(const BitArray& other) {
    for (uint32_t i = 0; i < m_wordCount; ++i) m_words[i] |= other.m_words[i];
    return *this;
}

BitArray& BitArray::operator=(const BitArray& other) {
    if (this != &other) std::memcpy(m_words, other.m_words, m_wordCount * sizeof(uint32_t));
    return *this;
}

// The size comes from a; b and this array need at least as many words. Each word is read before it
// is written, so the result may be a or b itself.
void BitArray::And(const BitArray& a, const BitArray& b) {
    for (uint32_t i = 0; i < a.m_wordCount; ++i) m_words[i] = a.m_words[i] & b.m_words[i];
}
