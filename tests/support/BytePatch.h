#pragma once
// Little-endian reads and edits of file bytes held in a string, for tests
// that damage a written file at a known offset.

#include <cstddef>
#include <cstdint>
#include <string>

void SetU16(std::string& bytes, size_t offset, uint16_t value);
void SetU32(std::string& bytes, size_t offset, uint32_t value);
uint32_t GetU32(const std::string& bytes, size_t offset);

// Copies of bytes with one field changed.
std::string PatchU8(std::string bytes, size_t offset, uint8_t value);
std::string PatchU16(std::string bytes, size_t offset, uint16_t value);
std::string PatchU32(std::string bytes, size_t offset, uint32_t value);
