#pragma once
// Little-endian byte writer on which every file writer and test fixture is built.
// Fields are appended in file order; offsets that are known only later are
// reserved and patched.

#include <cstddef>
#include <cstdint>
#include <string>

class ByteWriter {
public:
    void U8(uint8_t value);
    void U16(uint16_t value);
    void U32(uint32_t value);
    void I32(int32_t value);
    void F32(float value);
    // Raw bytes as they are.
    void Bytes(const void* data, size_t size);
    void Bytes(const std::string& bytes) { Bytes(bytes.data(), bytes.size()); }
    // A fixed-length name: text cut to length bytes, padded with zeros.
    void Name(const std::string& text, size_t length);
    // Zero bytes up to a multiple of alignment.
    void Align(size_t alignment);
    void Zeros(size_t count);

    // The next write's offset.
    size_t Position() const { return m_bytes.size(); }
    // Writes a zero u32 and returns its offset, for PatchU32 later.
    size_t ReserveU32();
    void PatchU32(size_t offset, uint32_t value);
    void PatchU8(size_t offset, uint8_t value);

    const std::string& Data() const { return m_bytes; }
    // Writes everything to path; false on failure.
    bool WriteTo(const std::string& path) const;

private:
    std::string m_bytes;
};
