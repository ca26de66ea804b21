/*
 * Keeps all leaderboards in one memory image that has exactly the layout of the file: a header, a
 * board table and one fixed-size block of entries per board. Open checks an existing file and
 * adopts its bytes, while Create builds an empty image and writes it out. Reads decode straight
 * from the image; PostScore edits it in place, renews the checksum and writes the whole image
 * back. The accessors follow stored offsets without checking them again, so they depend on Open
 * having verified the image or Create having built it.
 */
#include "engine/platform/LeaderboardFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include "engine/core/ByteOrder.h"
#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/LeaderboardRequests.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/UserProfile.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"

namespace {
// Mixed into the checksum so that a file edited by hand and given a plain
// crc32 is still recognised.
constexpr uint32_t kIntegrityKey = 0x7A5C0E11;

// The header's words are little-endian. The checksum covers everything from offset 8 on, which
// leaves out the version and the checksum itself.
constexpr uint32_t kVersionOffset = 0;
constexpr uint32_t kChecksumOffset = 4;
constexpr uint32_t kEntriesPerBoardOffset = 8;
constexpr uint32_t kTableOffsetOffset = 12;
constexpr uint32_t kBoardCountOffset = 16;
// Relative to the start of an entry, where the name is stored. The 64-bit score is split into two
// 32-bit words.
constexpr uint32_t kEntryScoreLowOffset = 32;
constexpr uint32_t kEntryScoreHighOffset = 36;
// The largest image a u32 size field can describe.
constexpr uint64_t kMaxImageSize = UINT32_MAX;
// The file's size is handled as a signed 32-bit count.
constexpr int64_t kMaxFileSize = INT32_MAX;

// A low word of 1 and a high word of 1 give 4294967297. The high word is widened before the shift,
// which would otherwise exceed its 32 bits.
uint64_t LoadEntryScore(const uint8_t* entry) {
    return static_cast<uint64_t>(ReadLE32(entry + kEntryScoreLowOffset)) |
           (static_cast<uint64_t>(ReadLE32(entry + kEntryScoreHighOffset)) << 32);
}

void StoreEntryScore(uint8_t* entry, uint64_t score) {
    WriteLE32(entry + kEntryScoreLowOffset, static_cast<uint32_t>(score));
    WriteLE32(entry + kEntryScoreHighOffset, static_cast<uint32_t>(score >> 32));
}

// Widened before multiplying, so a huge count taken from a file cannot wrap round to a small size.
uint64_t BoardBlockSize(uint32_t entriesPerBoard) {
    return static_cast<uint64_t>(entriesPerBoard) * kLeaderboardEntrySize;
}

// The size must be at least kEntriesPerBoardOffset, or the subtraction wraps; Open makes sure of
// that by running IsConsistent first.
uint32_t ChecksumOf(const uint8_t* image, uint32_t size) {
    uint8_t key[4];
    // Stored byte by byte in a fixed order, so the checksum is the same whatever the machine's
    // byte order.
    WriteLE32(key, kIntegrityKey);
    uLong crc = crc32(0L, key, sizeof key);
    crc = crc32(crc, image + kEntriesPerBoardOffset, size - kEntriesPerBoardOffset);
    return static_cast<uint32_t>(crc);
}

// The header, the board table and every board's block lie inside the image,
// no block overlaps the header or the table (so writing scores can never
// change a count), and no count exceeds the capacity.
bool IsConsistent(const uint8_t* image, uint32_t size) {
    ByteReader file(image, size);
    ByteReader header = file.Record(0, kLeaderboardHeaderSize);
    header.Seek(kEntriesPerBoardOffset);
    const uint32_t entriesPerBoard = header.U32();
    // Offsets are held in 64 bits so that sums cannot wrap: 4294967280 + 32 would be 16 in 32 bits
    // and would pass the size test.
    const uint64_t tableStart = header.U32();
    const uint32_t boardCount = header.U32();
    // Asked once after the reads, which also rejects an image too short for the header.
    if (header.Failed()) return false;
    const uint64_t tableEnd = tableStart + static_cast<uint64_t>(boardCount) * kLeaderboardTableEntrySize;
    if (tableStart < kLeaderboardHeaderSize || tableEnd > size) return false;
    const uint64_t blockSize = BoardBlockSize(entriesPerBoard);
    for (uint32_t i = 0; i < boardCount; ++i) {
        const uint64_t entryAt = tableStart + static_cast<uint64_t>(i) * kLeaderboardTableEntrySize;
        // The table's end was tested against the size above, so each of these records lies inside
        // the image.
        ByteReader tableEntry = file.Record(entryAt, kLeaderboardTableEntrySize);
        const uint64_t blockStart = tableEntry.U32();
        const uint32_t entryCount = tableEntry.U32();
        const uint64_t blockEnd = blockStart + blockSize;
        if (entryCount > entriesPerBoard || blockEnd > size || blockStart < kLeaderboardHeaderSize) return false;
        // Touching is allowed: a block may end where the table starts or start where it ends. With
        // a capacity of 0 the blocks hold no bytes and cannot overlap anything.
        if (blockSize > 0 && blockStart < tableEnd && blockEnd > tableStart) return false;
    }
    return true;
}

// A damaged file is moved out of the way rather than overwritten, so that
// the scores in it are not lost for good.
void KeepAside(const char* path) {
    // A missing or empty file has nothing to keep, and a directory is left alone.
    if (GetFileSize(path) <= 0 || IsDirectory(path)) return;
    Path aside;
    if (!StrFormat(aside.text, kPathSize, "%s.bad", path)) return;
    // rename replaces an earlier .bad file, so only the latest one is kept.
    if (rename(path, aside.text) == 0)
        LogMessage("leaderboard: kept the old file as %s", aside.text);
    else
        LogMessage("leaderboard: failed to keep the old file as %s (%d)", aside.text, errno);
}
}  // namespace

// Takes over the caller's reference to the image, which Close releases.
LeaderboardFile::LeaderboardFile(const char* path, DataBuffer* image, uint32_t entriesPerBoard)
    : m_path(path), m_image(image), m_entriesPerBoard(entriesPerBoard), m_writable(1) {}

LeaderboardFile::~LeaderboardFile() { Close(); }

LeaderboardFile* LeaderboardFile::Open(const char* path) {
    // Without blocking, and only a regular file: a FIFO of this name would
    // hold the start up until someone writes to it.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        LogMessage("leaderboard: failed to open file %s", path);
        return nullptr;
    }
    struct stat info;
    // Asks about the open descriptor rather than the path, so the file examined is the one that
    // gets read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        LogMessage("leaderboard: %s is not a regular file; not read", path);
        close(fd);
        return nullptr;
    }
    if (info.st_size <= 0) {
        LogMessage("leaderboard: nonexistent or empty file %s", path);
        close(fd);
        return nullptr;
    }
    // Refused from its size: nothing that large is read into memory.
    if (info.st_size > kMaxFileSize) {
        LogMessage("leaderboard: file %s is too large (%lld bytes)", path, static_cast<long long>(info.st_size));
        close(fd);
        return nullptr;
    }
    const int32_t size = static_cast<int32_t>(info.st_size);
    DataBuffer* image = DataBuffer::Create(static_cast<uint32_t>(size));
    size_t got = 0;
    // read may deliver less than was asked for, so it is repeated. An interrupted call is retried;
    // an error or an early end of file leaves the count short, and the file is refused below.
    while (got < static_cast<size_t>(size)) {
        const ssize_t count = read(fd, image->data + got, static_cast<size_t>(size) - got);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;
        got += static_cast<size_t>(count);
    }
    close(fd);
    if (got != static_cast<size_t>(size)) {
        LogMessage("leaderboard: failed to read %d bytes (%u/%u)", size, static_cast<unsigned>(got),
                   static_cast<unsigned>(size));
        image->Release();
        return nullptr;
    }
    image->used = static_cast<uint32_t>(size);
    ByteReader versionWord = ByteReader(image->data, image->used).Record(kVersionOffset, 4);
    const uint32_t version = versionWord.U32();
    // A file of fewer than four bytes fails here too, since its version cannot be read.
    if (versionWord.Failed() || version != kLeaderboardFileVersion) {
        LogMessage("leaderboard: file version mismatch");
        image->Release();
        return nullptr;
    }
    // Has to come before the constructor call and the checksum, which both read from offset 8 on
    // without a check of their own.
    if (!IsConsistent(image->data, image->used)) {
        LogMessage("leaderboard: inconsistent file %s", path);
        image->Release();
        return nullptr;
    }
    // The capacity comes from the file, not from the caller. From here on the image belongs to the
    // new object.
    LeaderboardFile* file = new LeaderboardFile(path, image, ReadLE32(image->data + kEntriesPerBoardOffset));
    if (ReadLE32(image->data + kChecksumOffset) != file->ComputeChecksum()) {
        LogMessage("leaderboard: tampering detected; new scores will not be accepted");
        // The file still opens and its rows can be read; PostScore then refuses every score.
        file->m_writable = 0;
    }
    return file;
}

LeaderboardFile* LeaderboardFile::Create(const char* path, uint32_t entriesPerBoard) {
    const uint32_t boardCount = static_cast<uint32_t>(PlatformServices::GetLeaderboardCount());
    const uint64_t blockSize = BoardBlockSize(entriesPerBoard);
    // Each board takes one table entry and one full block, whether or not it has scores yet.
    const uint64_t size = (blockSize + kLeaderboardTableEntrySize) * boardCount + kLeaderboardHeaderSize;
    if (size > kMaxImageSize) {
        LogMessage("leaderboard: failed to create file %s", path);
        return nullptr;
    }
    DataBuffer* image = DataBuffer::Create(static_cast<uint32_t>(size));
    image->used = static_cast<uint32_t>(size);
    uint8_t* bytes = image->data;
    // Zeroing also sets every board's entry count to 0, so the loop below writes only the block
    // offsets.
    MemZero(bytes, image->used);
    WriteLE32(bytes + kVersionOffset, kLeaderboardFileVersion);
    WriteLE32(bytes + kEntriesPerBoardOffset, entriesPerBoard);
    WriteLE32(bytes + kTableOffsetOffset, kLeaderboardHeaderSize);
    WriteLE32(bytes + kBoardCountOffset, boardCount);
    const uint64_t entriesStart =
        kLeaderboardHeaderSize + static_cast<uint64_t>(boardCount) * kLeaderboardTableEntrySize;
    for (uint32_t i = 0; i < boardCount; ++i) {
        uint8_t* tableEntry = bytes + kLeaderboardHeaderSize + i * kLeaderboardTableEntrySize;
        // Blocks follow one another in board order: with ten entries per board, board 2 starts
        // twenty entries after the first block.
        WriteLE32(tableEntry, static_cast<uint32_t>(entriesStart + i * blockSize));
    }
    // Comes last, because the checksum covers the header words and the table written above.
    WriteLE32(bytes + kChecksumOffset, ChecksumOf(bytes, image->used));

    // Must precede the write, which puts the new file at the same path.
    KeepAside(path);
    if (!WriteFileAtomically(path, bytes, image->used)) {
        LogMessage("leaderboard: failed to create file %s", path);
        image->Release();
        return nullptr;
    }
    return new LeaderboardFile(path, image, entriesPerBoard);
}

void LeaderboardFile::Close() {
    if (m_image != nullptr) m_image->Release();
    // The null pointer lets the destructor run after an explicit Close, and makes GetBoardCount
    // return 0, so lookups find no board.
    m_image = nullptr;
}

uint32_t LeaderboardFile::GetBoardCount() const {
    return m_image != nullptr ? ReadLE32(m_image->data + kBoardCountOffset) : 0;
}

LeaderboardBoardEntry LeaderboardFile::GetBoardTableEntry(uint32_t index) const {
    LeaderboardBoardEntry entry = {0, 0};
    // An index out of range, or a closed file, yields an offset and a count of 0.
    if (index >= GetBoardCount()) return entry;
    const uint8_t* tableEntry = m_image->data + ReadLE32(m_image->data + kTableOffsetOffset) +
                                static_cast<uint64_t>(index) * kLeaderboardTableEntrySize;
    entry.entriesOffset = ReadLE32(tableEntry);
    entry.entryCount = ReadLE32(tableEntry + 4);
    return entry;
}

int LeaderboardFile::FindBoard(const LeaderboardDescriptor* board) const {
    // As an unsigned number a negative index becomes huge (-1 is 4294967295) and fails the
    // comparison below. So does a board beyond those the file was made with.
    const uint32_t index = static_cast<uint32_t>(PlatformServices::GetLeaderboardIndex(board));
    return index < GetBoardCount() ? static_cast<int>(index) : -1;
}

void LeaderboardFile::ReadRows(DynArray<LeaderboardRow>& rows, const LeaderboardDescriptor* board, uint32_t first,
                               uint32_t max) const {
    rows.Empty();
    const int index = FindBoard(board);
    if (index < 0) return;
    const LeaderboardBoardEntry entry = GetBoardTableEntry(static_cast<uint32_t>(index));
    // Also keeps the subtraction below from wrapping.
    if (first >= entry.entryCount) return;
    const uint32_t available = entry.entryCount - first;
    // With 10 entries, first 8 and max 5, two rows come back, ranked 9 and 10.
    const uint32_t n = max < available ? max : available;
    const uint8_t* block = m_image->data + entry.entriesOffset;
    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t* stored = block + static_cast<uint64_t>(first + i) * kLeaderboardEntrySize;
        LeaderboardRow row;
        MemZero(&row, sizeof row);
        // The stored name need not be terminated.
        const void* end = memchr(stored, '\0', kLeaderboardNameSize - 1);
        const size_t length =
            end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - stored) : kLeaderboardNameSize - 1;
        // At most kLeaderboardNameSize - 1 bytes are copied into the zeroed row, so the name
        // always ends in a zero.
        MemCopy(row.name, stored, length);
        row.userId = 0;
        row.rank = first + i + 1;
        row.score = LoadEntryScore(stored);
        rows.Append(row);
    }
}

// Returns the zero-based place of the new entry, or -1 when nothing was stored. ReadRows reports
// the same place as a rank one higher.
int LeaderboardFile::PostScore(const LeaderboardDescriptor* board, const UserProfile* user, uint64_t score) {
    if (m_writable == 0 || m_image == nullptr) return -1;
    const int index = FindBoard(board);
    if (index < 0) return -1;
    const LeaderboardBoardEntry entry = GetBoardTableEntry(static_cast<uint32_t>(index));
    const uint32_t count = entry.entryCount;
    uint8_t* block = m_image->data + entry.entriesOffset;

    // Equal scores stay ahead of the new one.
    uint32_t position = count;
    // Entries run from the highest score down, so the first lower one marks the place: posting 70
    // to 90, 70, 70, 50 gives position 3.
    for (uint32_t i = 0; i < count; ++i) {
        if (LoadEntryScore(block + static_cast<uint64_t>(i) * kLeaderboardEntrySize) < score) {
            position = i;
            break;
        }
    }
    const bool full = count >= m_entriesPerBoard;
    // A full board takes only a score that beats one of its entries. A capacity of 0 also ends
    // here, before the subtraction below could wrap.
    if (position == count && full) return -1;

    // When the board is full the last entry drops off.
    const uint32_t kept = full ? m_entriesPerBoard - 1 : count;
    uint8_t* slot = block + static_cast<uint64_t>(position) * kLeaderboardEntrySize;
    // With ten of ten entries used and position 3, kept is 9 and six entries move from places 3 to
    // 8 into 4 to 9, over the old last one. The ranges overlap, hence memmove.
    if (kept > position) memmove(slot + kLeaderboardEntrySize, slot, (kept - position) * kLeaderboardEntrySize);
    // Removes the bytes of the entry that stood here; without a user the name stays empty.
    MemZero(slot, kLeaderboardEntrySize);
    if (user != nullptr) StrCopy(reinterpret_cast<char*>(slot), user->GetName(), kLeaderboardNameSize);
    StoreEntryScore(slot, score);

    uint8_t* tableEntry = m_image->data + ReadLE32(m_image->data + kTableOffsetOffset) +
                          static_cast<uint64_t>(index) * kLeaderboardTableEntrySize;
    WriteLE32(tableEntry + 4, full ? m_entriesPerBoard : count + 1);
    // Follows the changes to the entry and the count, since the checksum covers both.
    WriteLE32(m_image->data + kChecksumOffset, ComputeChecksum());
    // A failed write is only logged. The score stays in the image, and the next accepted score
    // writes the whole image again.
    WriteImage();
    return static_cast<int>(position);
}

uint32_t LeaderboardFile::ComputeChecksum() const {
    return m_image != nullptr ? ChecksumOf(m_image->data, m_image->used) : 0;
}

// Needs an open image; PostScore has checked that before calling.
void LeaderboardFile::WriteImage() const {
    if (!WriteFileAtomically(m_path.text, m_image->data, m_image->used))
        LogMessage("leaderboard: failed to write %d bytes", static_cast<int>(m_image->used));
}
