#pragma once
// The local score file ("scores.dat"): one board per leaderboard descriptor,
// each holding the best scores in descending order up to a fixed number of
// entries. The whole file is held in memory and replaced on disk (temporary
// file, sync, rename) after every accepted score. A checksum mixed with a
// constant of the program detects edited files, which stay readable but
// accept no new scores. Main thread only.
//
// Layout (little-endian): u32 version 1, u32 checksum, u32 entries per board,
// u32 board table offset (20), u32 board count; per board u32 entries offset
// and u32 entry count; per board a block of entries-per-board entries of 40
// bytes: name (32 bytes, zero-terminated), score (u64, low word first).

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/Path.h"

class DataBuffer;
class LeaderboardDescriptor;
class UserProfile;
struct LeaderboardRow;

struct LeaderboardBoardEntry {
    uint32_t entriesOffset;  // from the start of the file
    uint32_t entryCount;     // 0 to entries per board
};

constexpr uint32_t kLeaderboardFileVersion = 1;
constexpr uint32_t kLeaderboardHeaderSize = 20;
constexpr uint32_t kLeaderboardTableEntrySize = 8;
constexpr uint32_t kLeaderboardEntrySize = 40;
constexpr uint32_t kLeaderboardNameSize = 32;

class LeaderboardFile {
public:
    // Reads and verifies an existing file. Null (logged) when it cannot be
    // read, is empty, has another version or is inconsistent. A checksum
    // mismatch is logged and gives a read-only table.
    static LeaderboardFile* Open(const char* path);
    // Writes a new empty table with one board per registered leaderboard
    // descriptor. A file already at path is first kept aside as
    // "<path>.bad". Null (logged) when the file cannot be written.
    static LeaderboardFile* Create(const char* path, uint32_t entriesPerBoard);

    ~LeaderboardFile();
    LeaderboardFile(const LeaderboardFile&) = delete;
    LeaderboardFile& operator=(const LeaderboardFile&) = delete;

    // Releases the image; the object holds no file open between writes.
    void Close();

    uint32_t GetBoardCount() const;
    uint32_t GetEntriesPerBoard() const { return m_entriesPerBoard; }
    // False after a checksum mismatch.
    bool IsWritable() const { return m_writable != 0; }
    // The board's table entry; zeros for an index outside the table.
    LeaderboardBoardEntry GetBoardTableEntry(uint32_t index) const;
    // Replaces rows with up to max rows of the board from 0-based position
    // first on; none when first is at or past the board's entry count.
    void ReadRows(DynArray<LeaderboardRow>& rows, const LeaderboardDescriptor* board, uint32_t first,
                  uint32_t max) const;
    // Inserts the score behind every score that is higher or equal and
    // rewrites the file; the 0-based position, or -1 when it was not taken
    // (read-only table, board full of scores at least as high, board not in
    // the file). Write errors are logged; the table keeps the score.
    int PostScore(const LeaderboardDescriptor* board, const UserProfile* user, uint64_t score);
    // crc32 over the integrity constant and the image from offset 8 on.
    uint32_t ComputeChecksum() const;

private:
    LeaderboardFile(const char* path, DataBuffer* image, uint32_t entriesPerBoard);
    // The descriptor's board index, or -1 when the file has no such board.
    int FindBoard(const LeaderboardDescriptor* board) const;
    void WriteImage() const;

    Path m_path;
    DataBuffer* m_image;  // the whole file; null once closed
    uint32_t m_entriesPerBoard;
    uint8_t m_writable;
};
