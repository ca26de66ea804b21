/*
 * Stores and loads integers lowest byte first, whatever the host's byte order; the Patch functions
 * take their string by value and so edit a copy.
 */
#include "tests/support/BytePatch.h"

void SetU16(std::string& bytes, size_t offset, uint16_t value) {
    // 0x1234 is stored as 0x34, then 0x12. at() throws std::out_of_range past the end, so a write
    // never lengthens the string.
    for (int i = 0; i < 2; ++i) bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
}

void SetU32(std::string& bytes, size_t offset, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<char>(value >> (8 * i));
}

uint32_t GetU32(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // Going through uint8_t keeps a byte such as 0x80 from sign-extending into the higher bits.
    for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(offset + i))) << (8 * i);
    return value;
}

std::string PatchU8(std::string bytes, size_t offset, uint8_t value) {
    bytes.at(offset) = static_cast<char>(value);
    return bytes;
}

std::string PatchU16(std::string bytes, size_t offset, uint16_t value) {
    SetU16(bytes, offset, value);
    return bytes;
}

std::string PatchU32(std::string bytes, size_t offset, uint32_t value) {
    SetU32(bytes, offset, value);
    return bytes;
}
