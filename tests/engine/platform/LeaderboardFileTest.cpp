/*
 * Checks the score file through LeaderboardFile's own calls and through the raw bytes on disk.
 * ScoreFileWriter builds expected or deliberately altered bytes, which go to scores.dat in the
 * test's data directory before LeaderboardFile::Open or Create runs on that path. The fixture
 * starts the platform services first, because posts and reads name a board by its registered
 * descriptor. Results are compared as rows, as values at fixed byte offsets and as captured log
 * lines. A test deletes the file objects it opens.
 */
#include "engine/platform/LeaderboardFile.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "authoring/ScoreFileWriter.h"
#include "engine/platform/LocalUserProfile.h"
#include "engine/platform/PlatformDescriptors.h"
#include "engine/platform/os/Files.h"
#include "tests/engine/platform/ServicesTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace {

using Calls = std::vector<std::string>;
using Scores = std::vector<uint64_t>;

// Scores are stored as two 32-bit halves, so values around 2^32 show whether the high half is
// compared before the low one.
constexpr uint64_t k2p32 = uint64_t{1} << 32;
// The lowest value with the top bit set: read as signed it would be negative and rank below 2^63 -
// 1.
constexpr uint64_t k2p63 = uint64_t{1} << 63;

// Services with boardCount descriptors and no score file of their own, so
// that each test opens the file it built.
class LeaderboardFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_game.settings.scoreFileName = nullptr;
        m_services = new ServicesSession(m_game.settings);
    }
    void TearDown() override { delete m_services; }

    LeaderboardDescriptor* Board(int index) { return PlatformServices::GetLeaderboard(index); }
    std::string ScoresPath() const { return m_dir.Join("scores.dat"); }

    // Opens a file of one board holding the scores (names "p0", "p1", ...).
    LeaderboardFile* OpenBoard(const Scores& scores, uint32_t entriesPerBoard = 10) {
        // The caller owns the returned object. Scores are passed from highest to lowest, the order
        // in which a board is read back: {900, 500} gives p0 with 900 and p1 with 500.
        ScoreFileWriter writer(1, entriesPerBoard);
        for (size_t i = 0; i < scores.size(); ++i) writer.Add(0, "p" + std::to_string(i), scores[i]);
        WriteBytesTo(ScoresPath(), writer.Build());
        return LeaderboardFile::Open(ScoresPath().c_str());
    }

    // Asks for up to 1000 rows, far above the 10 a board holds here, so the result is the whole
    // board in rank order.
    Scores ScoresOf(const LeaderboardFile& file, int board = 0) {
        DynArray<LeaderboardRow> rows;
        file.ReadRows(rows, Board(board), 0, 1000);
        Scores scores;
        for (const LeaderboardRow& row : rows) scores.push_back(row.score);
        return scores;
    }

    ServicesDataDir m_dir;
    CapturedLog m_log;
    GameServicesSettings m_game;
    ServicesSession* m_services = nullptr;
};

TEST_F(LeaderboardFileTest, CreateWritesAnEmptyTableOfEveryBoard) {
    LeaderboardFile* file = LeaderboardFile::Create(ScoresPath().c_str(), 10);
    ASSERT_NE(file, nullptr);
    const std::string bytes = ReadFileBytes(ScoresPath());
    // 20 bytes of header, 108 table entries of 8 bytes and 108 blocks of 10 entries at 40 bytes
    // each: 20 + 864 + 43200 = 44084. Asserted because the reads at fixed offsets rely on the
    // length.
    ASSERT_EQ(bytes.size(), 44084u);
    EXPECT_EQ(bytes, ScoreFileWriter(108, 10).Build()) << "header, table, zeroed entries and checksum";
    EXPECT_EQ(ReadU32At(bytes, 4), ScoreFileWriter::Checksum(bytes));
    EXPECT_EQ(file->ComputeChecksum(), ReadU32At(bytes, 4));
    EXPECT_EQ(file->GetBoardCount(), 108u);
    EXPECT_TRUE(file->IsWritable());
    LeaderboardBoardEntry entry = file->GetBoardTableEntry(107);
    // Blocks follow the table in board order. The last one starts at 20 + 864 + 42800 = 43684, and
    // its 400 bytes end exactly at the end of the file.
    EXPECT_EQ(entry.entriesOffset, 20u + 108 * 8 + 107 * 400);
    EXPECT_EQ(entry.entryCount, 0u);
    struct stat info;
    ASSERT_EQ(stat(ScoresPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    delete file;
}

TEST_F(LeaderboardFileTest, PostScoreRanks) {
    // Ten scores fill the board, so a new one must be strictly greater than the last entry and
    // pushes it out: 100 is turned away with -1, while 101 takes position 9.
    const Scores full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    // Positions count from 0, and a new score goes behind those equal to it: 500 posted to {900,
    // 500, 500, 100} passes 900 and both 500s and lands at 3. Comparing low halves first would
    // fail the case of 2^32 + 0xFFFFFFFF, which has the larger low half but belongs behind 2 *
    // 2^32.
    const struct {
        const char* label;
        Scores before;
        uint64_t score;
        int position;
        Scores after;
    } cases[] = {
        {"equal scores stay ahead", {900, 500, 500, 100}, 500, 3, {900, 500, 500, 500, 100}},
        {"new best", {900, 500, 500, 100}, 1000, 0, {1000, 900, 500, 500, 100}},
        {"new last", {900, 500, 500, 100}, 50, 4, {900, 500, 500, 100, 50}},
        {"empty board", {}, 0, 0, {0}},
        {"full board, equal to the lowest", full, 100, -1, full},
        {"full board, just above the lowest", full, 101, 9, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 101}},
        {"full board, new best", full, 2000, 0, {2000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
        {"high word first", {k2p32 + 5, k2p32, 0xFFFFFFFF}, k2p32 + 1, 1, {k2p32 + 5, k2p32 + 1, k2p32, 0xFFFFFFFF}},
        {"low word above any smaller high word",
         {2 * k2p32, 7},
         k2p32 + 0xFFFFFFFF,
         1,
         {2 * k2p32, k2p32 + 0xFFFFFFFF, 7}},
        {"unsigned: 2^63 above all smaller", {k2p63 - 1, 3}, k2p63, 0, {k2p63, k2p63 - 1, 3}},
        {"unsigned: the largest score", {k2p63}, UINT64_MAX, 0, {UINT64_MAX, k2p63}},
    };
    for (const auto& c : cases) {
        LeaderboardFile* file = OpenBoard(c.before);
        ASSERT_NE(file, nullptr) << c.label;
        UserProfile user("runner", 0, 0);
        EXPECT_EQ(file->PostScore(Board(0), &user, c.score), c.position) << c.label;
        EXPECT_EQ(ScoresOf(*file), c.after) << c.label;
        delete file;

        // What reached the disk: the same table, a valid checksum, the score in
        // two halves at +32 and +36 and the name at +0.
        const std::string bytes = ReadFileBytes(ScoresPath());
        EXPECT_EQ(ReadU32At(bytes, 4), ScoreFileWriter::Checksum(bytes)) << c.label;
        EXPECT_EQ(ReadU32At(bytes, 24), c.after.size()) << c.label;
        if (c.position >= 0) {
            ScoreFileWriter layout(1, 10);
            const size_t at = layout.EntryOffset(0, static_cast<uint32_t>(c.position));
            // The length 7 makes the terminating zero part of the comparison; a string built from
            // the literal alone would end before it.
            EXPECT_EQ(bytes.substr(at, 7), std::string("runner\0", 7)) << c.label;
            EXPECT_EQ(ReadU32At(bytes, at + 32), static_cast<uint32_t>(c.score)) << c.label;
            EXPECT_EQ(ReadU32At(bytes, at + 36), static_cast<uint32_t>(c.score >> 32)) << c.label;
        }
        LeaderboardFile* reopened = LeaderboardFile::Open(ScoresPath().c_str());
        ASSERT_NE(reopened, nullptr) << c.label;
        EXPECT_TRUE(reopened->IsWritable()) << c.label;
        EXPECT_EQ(ScoresOf(*reopened), c.after) << c.label;
        delete reopened;
    }
    // Lines are not cleared between cases, so this covers the whole loop: neither a refused post
    // nor a reopen logs anything.
    EXPECT_EQ(CapturedLog::Text(), "");
}

TEST_F(LeaderboardFileTest, PostedNamesAreCutAndEveryWriteReplacesTheFile) {
    LeaderboardFile* file = OpenBoard({});
    ASSERT_NE(file, nullptr);
    struct stat before;
    ASSERT_EQ(stat(ScoresPath().c_str(), &before), 0);
    UserProfile longName("abcdefghijklmnopqrstuvwxyz0123456789", 0, 0);
    ASSERT_EQ(file->PostScore(Board(0), &longName, 5), 0);
    struct stat after;
    ASSERT_EQ(stat(ScoresPath().c_str(), &after), 0);
    // A new file made while the old one still exists has another inode number, whereas writing
    // into the old file would keep it.
    EXPECT_NE(before.st_ino, after.st_ino) << "the file is replaced, never written in place";

    DynArray<LeaderboardRow> rows;
    file->ReadRows(rows, Board(0), 0, 10);
    ASSERT_EQ(rows.Num(), 1);
    // 36 characters go in and 31 come back, leaving the last byte of the 32-byte name field for
    // the terminator.
    EXPECT_STREQ(rows[0].name, "abcdefghijklmnopqrstuvwxyz01234");
    EXPECT_EQ(rows[0].userId, 0u);
    EXPECT_EQ(ReadFileBytes(ScoresPath())[20 + 8 + 31], '\0') << "the stored name is terminated";
    delete file;

    // Nothing but scores.dat is left in the directory.
    std::vector<std::string> names;
    DIR* listing = opendir(m_dir.Path().c_str());
    ASSERT_NE(listing, nullptr);
    while (struct dirent* entry = readdir(listing))
        if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    closedir(listing);
    EXPECT_EQ(names, std::vector<std::string>{"scores.dat"});
}

TEST_F(LeaderboardFileTest, ReadRowsWindows) {
    LeaderboardFile* file = OpenBoard({90, 80, 70, 60, 50, 40, 30, 20, 10});
    ASSERT_NE(file, nullptr);
    // The first row is a 0-based index while ranks count from 1, so {8, 10} yields rank 9 alone.
    // The UINT32_MAX cases catch a 32-bit sum of first and max: UINT32_MAX + 10 wraps to 9, which
    // would look like a valid end.
    const struct {
        uint32_t first;
        uint32_t max;
        std::vector<uint32_t> ranks;
    } cases[] = {
        {0, 3, {1, 2, 3}},
        {8, 10, {9}},
        {9, 10, {}},
        {10, 10, {}},
        {UINT32_MAX, 10, {}},
        {2, 0, {}},
        {0, UINT32_MAX, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const auto& c : cases) {
        DynArray<LeaderboardRow> rows;
        rows.Append(LeaderboardRow{});  // replaced, not appended to
        file->ReadRows(rows, Board(0), c.first, c.max);
        std::vector<uint32_t> ranks;
        for (const LeaderboardRow& row : rows) {
            ranks.push_back(row.rank);
            EXPECT_EQ(row.score, 100u - 10 * row.rank);
            EXPECT_EQ(std::string(row.name), "p" + std::to_string(row.rank - 1));
        }
        EXPECT_EQ(ranks, c.ranks) << "first " << c.first << ", max " << c.max;
    }
    delete file;
}

TEST_F(LeaderboardFileTest, BoardsBeyondTheFileGiveNothing) {
    // A file of one board while 108 descriptors are registered.
    LeaderboardFile* file = OpenBoard({500});
    ASSERT_NE(file, nullptr);
    UserProfile user("runner", 0, 0);
    EXPECT_EQ(file->PostScore(Board(1), &user, 600), -1);
    DynArray<LeaderboardRow> rows;
    file->ReadRows(rows, Board(107), 0, 10);
    EXPECT_EQ(rows.Num(), 0);
    LeaderboardDescriptor stranger("stranger", 1);
    EXPECT_EQ(ScoresOf(*file, 0), Scores{500});
    // 600 beats the 500 in board 0, so position 0 fits a post to that board.
    EXPECT_EQ(file->PostScore(&stranger, &user, 600), 0) << "an unknown descriptor is the first board";
    EXPECT_EQ(file->GetBoardTableEntry(1).entriesOffset, 0u);
    delete file;
}

TEST_F(LeaderboardFileTest, UnterminatedStoredNamesAreCut) {
    ScoreFileWriter writer(1, 10);
    // 32 characters fill the whole name field and leave no terminator, so the reader has to stop
    // at the end of the field by itself.
    writer.Add(0, std::string(32, 'N'), 9);
    WriteBytesTo(ScoresPath(), writer.Build());
    LeaderboardFile* file = LeaderboardFile::Open(ScoresPath().c_str());
    ASSERT_NE(file, nullptr);
    DynArray<LeaderboardRow> rows;
    file->ReadRows(rows, Board(0), 0, 10);
    ASSERT_EQ(rows.Num(), 1);
    EXPECT_EQ(std::string(rows[0].name), std::string(31, 'N'));
    delete file;
}

TEST_F(LeaderboardFileTest, TamperedFileIsReadOnly) {
    ScoreFileWriter writer(1, 10);
    writer.Add(0, "cheat", 999999);
    std::string bytes = writer.Build();
    // Flips one bit of the stored checksum and leaves the table intact, so the layout still holds
    // and only the checksum disagrees.
    bytes[4] ^= 1;
    WriteBytesTo(ScoresPath(), bytes);
    LeaderboardFile* file = LeaderboardFile::Open(ScoresPath().c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(CapturedLog::Count("leaderboard: tampering detected; new scores will not be accepted"), 1)
        << CapturedLog::Text();
    EXPECT_FALSE(file->IsWritable());
    EXPECT_EQ(ScoresOf(*file), Scores{999999});
    UserProfile user("runner", 0, 0);
    // This score would take first place on a writable table, so -1 comes from the read-only state
    // and not from ranking.
    EXPECT_EQ(file->PostScore(Board(0), &user, 5000000), -1);
    EXPECT_EQ(ReadFileBytes(ScoresPath()), bytes) << "a read-only table is never written";
    delete file;
}

TEST_F(LeaderboardFileTest, FilesThatDoNotVerifyAreRefused) {
    // With two boards the capacity is at 8, the table offset at 12, the board count at 16, the
    // table at 20 to 35 and the entry blocks at 36 and 436, 836 bytes in all.
    const std::string good = ScoreFileWriter(2, 10).Build();
    // Returns a copy with one 32-bit field replaced, lowest byte first: patched(24, 11) stores 11,
    // 0, 0, 0 as the count of board 0. The checksum field stays as built.
    auto patched = [&](size_t offset, uint32_t value) {
        std::string bytes = good;
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
        return bytes;
    };
    // Some values would slip through 32-bit arithmetic: 0x20000000 boards of 8 bytes wrap to 0,
    // and 0xFFFFFFF0 + 400 wraps to 384, inside the file. Three bytes are too few for the version
    // and count as a mismatch; 12 bytes include it, so that file is inconsistent instead.
    const struct {
        const char* label;
        std::string bytes;  // "-" for no file at all; "<fifo>", "<dir>"; "<huge>": a good file grown past 2 GiB
        std::string message;
    } cases[] = {
        {"missing", "-", "leaderboard: failed to open file " + ScoresPath()},
        {"a FIFO", "<fifo>", "leaderboard: " + ScoresPath() + " is not a regular file; not read"},
        {"a directory", "<dir>", "leaderboard: " + ScoresPath() + " is not a regular file; not read"},
        {"over 2 GiB", "<huge>", "leaderboard: file " + ScoresPath() + " is too large (2147483649 bytes)"},
        {"empty", "", "leaderboard: nonexistent or empty file " + ScoresPath()},
        {"version 2", patched(0, 2), "leaderboard: file version mismatch"},
        {"three bytes", good.substr(0, 3), "leaderboard: file version mismatch"},
        {"header cut short", good.substr(0, 12), "leaderboard: inconsistent file " + ScoresPath()},
        {"table past the end", patched(16, 0x20000000), "leaderboard: inconsistent file " + ScoresPath()},
        {"table over the header", patched(12, 8), "leaderboard: inconsistent file " + ScoresPath()},
        {"count above capacity", patched(24, 11), "leaderboard: inconsistent file " + ScoresPath()},
        {"block past the end", patched(28, 0xFFFFFFF0), "leaderboard: inconsistent file " + ScoresPath()},
        {"block over the table", patched(20, 24), "leaderboard: inconsistent file " + ScoresPath()},
        {"capacity too large", patched(8, 0x10000000), "leaderboard: inconsistent file " + ScoresPath()},
        {"file cut inside the entries", good.substr(0, good.size() - 1),
         "leaderboard: inconsistent file " + ScoresPath()},
    };
    for (const auto& c : cases) {
        CapturedLog::Lines().clear();
        // Clears the regular file or FIFO of the previous case. It does not remove a directory,
        // which is why the loop ends with rmdir.
        unlink(ScoresPath().c_str());
        if (c.bytes == "<fifo>") {
            ASSERT_EQ(mkfifo(ScoresPath().c_str(), 0600), 0);
        } else if (c.bytes == "<dir>") {
            ASSERT_EQ(mkdir(ScoresPath().c_str(), 0700), 0);
        } else if (c.bytes == "<huge>") {
            // Sparse: refused from its size, so nothing of it is read.
            WriteBytesTo(ScoresPath(), good);
            ASSERT_EQ(truncate(ScoresPath().c_str(), (off_t{1} << 31) + 1), 0);
        } else if (c.bytes != "-") {
            WriteBytesTo(ScoresPath(), c.bytes);
        }
        LeaderboardFile* file = LeaderboardFile::Open(ScoresPath().c_str());
        EXPECT_EQ(file, nullptr) << c.label;
        delete file;
        // Exactly one line may appear, so a file with a bad layout is not reported as tampered
        // with as well.
        EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{c.message}) << c.label;
        rmdir(ScoresPath().c_str());
    }
}

TEST_F(LeaderboardFileTest, CreateKeepsADamagedFileAside) {
    const std::string damaged = "not a score file";
    WriteBytesTo(ScoresPath(), damaged);
    LeaderboardFile* file = LeaderboardFile::Create(ScoresPath().c_str(), 10);
    ASSERT_NE(file, nullptr);
    // Create moves an existing file to the .bad name before the new table takes its place, so the
    // old contents survive.
    EXPECT_EQ(ReadFileBytes(ScoresPath() + ".bad"), damaged);
    EXPECT_EQ(ReadFileBytes(ScoresPath()).size(), 44084u);
    EXPECT_EQ(CapturedLog::Count("leaderboard: kept the old file as " + ScoresPath() + ".bad"), 1)
        << CapturedLog::Text();
    delete file;

    // Nothing to keep when there was no file; a directory in the way fails the create.
    LeaderboardFile* blocked = LeaderboardFile::Create(m_dir.Join("sub").c_str(), 10);
    ASSERT_NE(blocked, nullptr);
    delete blocked;
    EXPECT_FALSE(PathExists(m_dir.Join("sub.bad")));
    ASSERT_EQ(mkdir(m_dir.Join("taken").c_str(), 0700), 0);
    CapturedLog::Lines().clear();
    EXPECT_EQ(LeaderboardFile::Create(m_dir.Join("taken").c_str(), 10), nullptr);
    EXPECT_EQ(CapturedLog::Count("leaderboard: failed to create file " + m_dir.Join("taken")), 1)
        << CapturedLog::Text();
    EXPECT_TRUE(IsDirectory(m_dir.Join("taken").c_str()));
}

}  // namespace
