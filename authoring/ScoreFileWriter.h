#pragma once
// Builds local score files ("scores.dat") for tests and fuzz seeds, field by
// field, without the engine's own writer.

#include <cstdint>
#include <string>
#include <vector>

// The program's integrity constant; old score files stop verifying if it changes.
constexpr uint32_t kScoreFileIntegrityKey = 0x7A5C0E11;
constexpr size_t kScoreFileEntrySize = 40;

struct ScoreFileEntry {
    std::string name;  // written as 32 bytes, cut or zero-padded
    uint64_t score;
};

class ScoreFileWriter {
public:
    ScoreFileWriter(uint32_t boardCount, uint32_t entriesPerBoard);

    // Appends an entry to the board in the order given (callers sort).
    void Add(uint32_t board, const std::string& name, uint64_t score);
    // The whole file with a valid checksum.
    std::string Build() const;

    // crc32 of the key's four bytes, then of the image from offset 8 on.
    static uint32_t Checksum(const std::string& image);
    // Offset of the first entry of the board in a file built by this writer.
    size_t EntryOffset(uint32_t board, uint32_t position) const;

    uint32_t version = 1;

private:
    uint32_t m_boardCount;
    uint32_t m_entriesPerBoard;
    std::vector<std::vector<ScoreFileEntry>> m_boards;
};

// Little-endian u32 at offset of bytes.
uint32_t ReadU32At(const std::string& bytes, size_t offset);
