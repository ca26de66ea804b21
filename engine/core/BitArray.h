#pragma once
// A fixed-length set of bits in 32-bit words (per-mesh visibility masks).
// Bit i is bit i % 32 of word i / 32. Operations on two arrays expect arrays
// of the same length; indexes are the caller's responsibility.

#include <cstddef>
#include <cstdint>

class BitArray {
public:
    // (bitCount + 31) / 32 words, all zero.
    explicit BitArray(uint32_t bitCount);
    BitArray(const BitArray& other);
    ~BitArray();

    uint32_t BitCount() const { return m_bitCount; }
    uint32_t WordCount() const { return m_wordCount; }
    const uint32_t* Words() const { return m_words; }

    bool IsSet(uint32_t index) const { return (m_words[index / 32] >> (index % 32)) & 1u; }
    void Set(uint32_t index) { m_words[index / 32] |= 1u << (index % 32); }
    void Clear(uint32_t index) { m_words[index / 32] &= ~(1u << (index % 32)); }

    // Set bits among 0..bitCount-1.
    uint32_t CountSet() const;
    bool AnySet() const;
    // Lowest set bit, or -1.
    int FindFirstSet() const;
    // Highest set bit over whole words, or 0 when none (as when only bit 0 is set).
    int FindLastSet() const;
    // Lowest clear bit over whole words; false when every word is all ones.
    bool FindFirstClear(int* index) const;
    // Bits from..to (inclusive, at most 32) packed with bit `from` as bit 0; 0 when from > to.
    uint32_t GetBits(uint32_t from, uint32_t to) const;
    // Copies the words out, wordCount of them.
    void Save(uint32_t* out) const;
    // Copies byteCount bytes of words in. Fatal when byteCount exceeds the array's own size.
    void Load(const void* words, size_t byteCount);
    void SetAll();
    void ClearAll();

    bool operator==(const BitArray& other) const;
    bool operator!=(const BitArray& other) const { return !(*this == other); }
    BitArray& operator|=(const BitArray& other);
    // Copies the other's words over this array's words.
    BitArray& operator=(const BitArray& other);
    // this = a & b, word by word over a's word count.
    void And(const BitArray& a, const BitArray& b);

private:
    uint32_t* m_words;
    uint32_t m_bitCount;
    uint32_t m_wordCount;
};
