/*
 * Collects entries per board in memory and writes them as a 20-byte header, a table of offset and
 * count per board, and then equal-sized blocks of entry slots. Build fills in the checksum last
 * because it covers the bytes from offset 8 to the end.
 */
#include "authoring/ScoreFileWriter.h"

#include <zlib.h>

#include "authoring/ByteWriter.h"

ScoreFileWriter::ScoreFileWriter(uint32_t boardCount, uint32_t entriesPerBoard)
    : m_boardCount(boardCount), m_entriesPerBoard(entriesPerBoard), m_boards(boardCount) {}

void ScoreFileWriter::Add(uint32_t board, const std::string& name, uint64_t score) {
    // A board number outside the count given to the constructor throws std::out_of_range.
    m_boards.at(board).push_back({name, score});
}

size_t ScoreFileWriter::EntryOffset(uint32_t board, uint32_t position) const {
    // With 2 boards of 10 entries the slots start at 20 + 2 * 8 = 36, and board 1, position 3 lies
    // at 36 + 13 * 40 = 556.
    return 20 + size_t{m_boardCount} * 8 + (size_t{board} * m_entriesPerBoard + position) * kScoreFileEntrySize;
}

std::string ScoreFileWriter::Build() const {
    ByteWriter out;
    out.U32(version);
    size_t checksum = out.ReserveU32();
    out.U32(m_entriesPerBoard);
    out.U32(20);
    out.U32(m_boardCount);
    for (uint32_t board = 0; board < m_boardCount; ++board) {
        out.U32(static_cast<uint32_t>(EntryOffset(board, 0)));
        out.U32(static_cast<uint32_t>(m_boards[board].size()));
    }
    for (uint32_t board = 0; board < m_boardCount; ++board) {
        for (const ScoreFileEntry& entry : m_boards[board]) {
            out.Name(entry.name, 32);
            out.U32(static_cast<uint32_t>(entry.score));
            out.U32(static_cast<uint32_t>(entry.score >> 32));
        }
        // Unused slots are zero-filled to keep later boards at the offsets EntryOffset gives; a
        // board must hold no more than m_entriesPerBoard entries.
        out.Zeros((m_entriesPerBoard - m_boards[board].size()) * kScoreFileEntrySize);
    }
    out.PatchU32(checksum, Checksum(out.Data()));
    return out.Data();
}

uint32_t ScoreFileWriter::Checksum(const std::string& image) {
    const unsigned char key[4] = {static_cast<unsigned char>(kScoreFileIntegrityKey),
                                  static_cast<unsigned char>(kScoreFileIntegrityKey >> 8),
                                  static_cast<unsigned char>(kScoreFileIntegrityKey >> 16),
                                  static_cast<unsigned char>(kScoreFileIntegrityKey >> 24)};
    uLong crc = crc32(0L, key, 4);
    // The image must be at least 8 bytes long.
    crc = crc32(crc, reinterpret_cast<const Bytef*>(image.data()) + 8, static_cast<uInt>(image.size() - 8));
    return static_cast<uint32_t>(crc);
}

uint32_t ReadU32At(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // Goes from the highest byte down, so bytes 01 02 00 00 give 513; at() throws when the four
    // bytes run past the end.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<size_t>(i)));
    return value;
}
