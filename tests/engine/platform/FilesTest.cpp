/*
 * Exercises the file functions against the real file system: queries, directory creation, copying,
 * deletion, temporary names and atomic replacement. Tests that touch files work in a TempDir and
 * compare up to three things: the returned value, what is left on disk and the captured log lines,
 * so the exact message wording is part of what is checked. The numbers in parentheses in those
 * messages are Linux errno values. Steps that would spoil the test process, such as lowering a
 * resource limit, run in a child that reports through its exit code: 0 for the expected result, 1
 * for a wrong one, 3 for a failed setup.
 */
#include "engine/platform/os/Files.h"

#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/platform/os/Log.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

// The mask drops the file type and the set-ID and sticky bits, so results compare directly with
// octal literals such as 0700. A failed stat gives -1, which no masked mode can equal.
int ModeOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return -1;
    return static_cast<int>(info.st_mode & 0777);
}

// Names in a directory other than "." and "..".
std::vector<std::string> NamesIn(const std::string& directory) {
    std::vector<std::string> names;
    DIR* dir = opendir(directory.c_str());
    // A directory that can't be opened looks the same as an empty one. The order of readdir is
    // unspecified too, so callers compare the list itself only when one name is expected and
    // otherwise just its size.
    if (dir == nullptr) return names;
    while (struct dirent* entry = readdir(dir))
        if (strcmp(entry->d_name, ".") != 0 && strcmp(entry->d_name, "..") != 0) names.push_back(entry->d_name);
    closedir(dir);
    return names;
}

// Clears the process-wide umask for the life of the object. mkdir removes the umask bits from the
// mode it is given, so under a umask of 077 even a request for 0777 would come out as 0700 and a
// mode check would prove nothing.
class UmaskZero {
public:
    // umask can only be read by setting it: the call returns the previous mask, which the
    // destructor puts back.
    UmaskZero() : m_old(umask(0)) {}
    ~UmaskZero() { umask(m_old); }

private:
    mode_t m_old;
};

TEST(FileQueries, ExistsSizeTimeAndKind) {
    TempDir dir;
    dir.WriteFile("f.bin", std::string(1234, 'x'));
    std::string file = dir.Join("f.bin");
    std::string missing = dir.Join("missing");
    // The first entry is the access time and the second the modification time, both in whole
    // seconds, so the later check can expect an exact value.
    struct timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    EXPECT_TRUE(FileExists(file.c_str()));
    EXPECT_TRUE(FileExists(dir.Path().c_str())) << "directories exist too";
    EXPECT_FALSE(FileExists(missing.c_str()));
    EXPECT_EQ(GetFileSize(file.c_str()), 1234);
    // A missing file has size 0 just like an empty one, so callers can't tell the two apart by
    // size.
    EXPECT_EQ(GetFileSize(missing.c_str()), 0);
    EXPECT_EQ(GetFileModTime(file.c_str()), 1000000000);
    EXPECT_EQ(GetFileModTime(missing.c_str()), -1);
    EXPECT_TRUE(IsDirectory(dir.Path().c_str()));
    EXPECT_FALSE(IsDirectory(file.c_str()));
    EXPECT_FALSE(IsDirectory(missing.c_str()));
}

TEST(CreateDirectories, MakesMissingParentsPrivate) {
    TempDir dir;
    UmaskZero umaskZero;
    CapturedLog log;
    std::string child = dir.Join("parent/child");
    EXPECT_TRUE(CreateDirectories(child.c_str()));
    EXPECT_EQ(ModeOf(dir.Join("parent")), 0700);
    EXPECT_EQ(ModeOf(child), 0700);
    // The child is tried before its parent exists; that costs one line.
    EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{"file: failed to create directory " + child + " (2)"});

    // Drops the line from the first call, so that the check below sees only what the second call
    // logs.
    CapturedLog::Lines().clear();
    EXPECT_TRUE(CreateDirectories(child.c_str())) << "an existing directory is fine";
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
}

TEST(CreateDirectories, TakesPathsOfTheFullLength) {
    TempDir dir;
    // Missing parents all the way down a path of 511 characters.
    std::string path = dir.Path();
    while (path.size() + 61 <= 511) path += "/" + std::string(60, 'p');
    // Fills the path up to exactly 511 characters. From a 20-character temporary directory the
    // loop adds 61 eight times and stops at 508, since 569 would be too long; this line then adds
    // a slash and 511 - 508 - 1 = 2 letters.
    path += "/" + std::string(511 - path.size() - 1, 'c');
    ASSERT_EQ(path.size(), 511u);
    CapturedLog log;
    EXPECT_TRUE(CreateDirectories(path.c_str())) << CapturedLog::Text();
    EXPECT_TRUE(IsDirectory(path.c_str()));
}

TEST(CreateDirectories, RefusesAnExistingFile) {
    TempDir dir;
    dir.WriteFile("plain", "x");
    CapturedLog log;
    std::string path = dir.Join("plain");
    EXPECT_FALSE(CreateDirectories(path.c_str()));
    // One refused call logs this message twice.
    EXPECT_EQ(CapturedLog::Count("file: can't create directory " + path + " (non-directory file already exists)"), 2);

    CapturedLog::Lines().clear();
    std::string below = dir.Join("plain/sub");
    EXPECT_FALSE(CreateDirectories(below.c_str())) << "a file in the way of a parent";
}

TEST(CopyFile, CopiesRegularFilesWhole) {
    TempDir dir;
    CapturedLog log;
    const size_t sizes[] = {0, 1, 4096, 8192, 10000};
    for (size_t size : sizes) {
        std::string bytes;
        // The multiplier is odd, so the pattern runs through all 256 byte values before repeating,
        // including zero at i = 73 (73 * 7 + 1 = 512). A copy that treated the data as text would
        // be caught.
        for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 + 1);
        dir.WriteFile("from", bytes);
        // This text is 44 bytes, longer than the sources of 0 and 1 bytes, so a target that wasn't
        // truncated would show leftover content.
        dir.WriteFile("to", "old content that is longer than some sources");
        EXPECT_TRUE(CopyFile(dir.Join("from").c_str(), dir.Join("to").c_str())) << size << " bytes";
        EXPECT_EQ(ReadFileBytes(dir.Join("to")), bytes) << size << " bytes";
    }
    EXPECT_TRUE(CapturedLog::Lines().empty()) << CapturedLog::Text();
}

TEST(CopyFile, ReportsEveryFailure) {
    TempDir dir;
    dir.WriteFile("from", "0123456789");
    std::string from = dir.Join("from");
    // Each case gives a source, a target and the one line expected in the log. The first source is
    // a directory, which Linux lets a program open for reading, yet it must be refused with the
    // same message as a missing file.
    struct {
        std::string from;
        std::string to;
        std::string message;
    } const cases[] = {
        {dir.Path(), dir.Join("to"), "file: failed to open file " + dir.Path() + " for copying"},
        {dir.Join("missing"), dir.Join("to"), "file: failed to open file " + dir.Join("missing") + " for copying"},
        {from, dir.Join("no/such/dir"), "file: failed to create file " + dir.Join("no/such/dir") + " for copying (2)"},
        // The bytes sit in the stdio buffer until the close, which finds the device full.
        {from, "/dev/full", "file: failed to copy file " + from + " to /dev/full (close 28)"},
    };
    for (const auto& c : cases) {
        CapturedLog log;
        EXPECT_FALSE(CopyFile(c.from.c_str(), c.to.c_str())) << c.message;
        EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{c.message});
    }
}

TEST(DeleteFile, UnlinksOrLogs) {
    TempDir dir;
    dir.WriteFile("doomed", "x");
    CapturedLog log;
    EXPECT_TRUE(DeleteFile(dir.Join("doomed").c_str()));
    EXPECT_FALSE(PathExists(dir.Join("doomed")));
    EXPECT_FALSE(DeleteFile(dir.Join("doomed").c_str()));
    EXPECT_EQ(CapturedLog::Lines(), std::vector<std::string>{"file: error deleting " + dir.Join("doomed")});
}

TEST(WorkingDirectory, FitsOrGivesNull) {
    // No size is passed to GetWorkingDirectory; the buffers here hold 512 bytes, room for 511
    // characters and the terminator.
    char buffer[512];
    char expected[4096];
    ASSERT_NE(getcwd(expected, sizeof expected), nullptr);
    EXPECT_EQ(GetWorkingDirectory(buffer), buffer);
    EXPECT_STREQ(buffer, expected);

    TempDir dir;
    ChildResult r = RunInChild([&dir] {
        if (chdir(dir.Path().c_str()) != 0) _exit(3);
        // Five levels of 120 characters plus a slash add 605 characters, past the limit whatever
        // the temporary path is. Each mkdir and chdir uses a relative name, and the child keeps
        // the change of directory away from the other tests.
        std::string name(120, 'd');
        for (int i = 0; i < 5; ++i)
            if (mkdir(name.c_str(), 0700) != 0 || chdir(name.c_str()) != 0) _exit(3);
        char small[512];
        _exit(GetWorkingDirectory(small) == nullptr ? 0 : 1);
    });
    EXPECT_EQ(r.exitCode, 0) << "a working directory of more than 511 characters must give null";
}

TEST(MakeTempFileName, TimeInHexadecimal) {
    unsigned before = static_cast<unsigned>(time(nullptr));
    char name[32];
    ASSERT_TRUE(MakeTempFileName(name, sizeof name));
    unsigned after = static_cast<unsigned>(time(nullptr));
    ASSERT_EQ(strncmp(name, "/tmp/qz", 7), 0) << name;
    unsigned stamp = static_cast<unsigned>(strtoul(name + 7, nullptr, 16));
    // The clock may tick during the call, so the stamp is checked against a range and not one
    // value.
    EXPECT_TRUE(stamp >= before && stamp <= after) << name;
    char buffer[] = "0123456789";
    // Eight bytes hold only the 7-character prefix and its terminator. The call reports failure
    // but still leaves a terminated, cut-off name in the buffer.
    EXPECT_FALSE(MakeTempFileName(buffer, 8));
    EXPECT_STREQ(buffer, "/tmp/qz");
}

TEST(WriteFileAtomically, ReplacesTheWholeFile) {
    TempDir dir;
    dir.WriteFile("game.cfg", "old content, longer than the new one");
    std::string path = dir.Join("game.cfg");
    EXPECT_TRUE(WriteFileAtomically(path.c_str(), "new", 3));
    EXPECT_EQ(ReadFileBytes(path), "new");
    EXPECT_EQ(ModeOf(path), 0600);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"game.cfg"}) << "no temporary file may be left";

    std::string fresh = dir.Join("scores.dat");
    EXPECT_TRUE(WriteFileAtomically(fresh.c_str(), "", 0)) << "an empty file is a file too";
    EXPECT_TRUE(PathExists(fresh));
    EXPECT_EQ(ReadFileBytes(fresh), "");
}

TEST(WriteFileAtomically, FailureKeepsTheOldFile) {
    TempDir dir;
    const std::string old = "the old save";
    dir.WriteFile("slot.sav", old);
    std::string path = dir.Join("slot.sav");
    std::string big(100000, 'n');

    // A write that fails part-way, as on a full disk: the file size limit
    // stops it after 1000 bytes.
    ChildResult r = RunInChild([&] {
        // By default SIGXFSZ kills a process that writes past its file size limit. Ignored, it
        // lets write fail with EFBIG (27), which the code under test can report.
        signal(SIGXFSZ, SIG_IGN);
        // This lowers the hard limit as well, which an unprivileged process can't raise again,
        // hence the child.
        struct rlimit limit = {1000, 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        CreateLog(StdoutAndFileSink);
        bool written = WriteFileAtomically(path.c_str(), big.data(), static_cast<uint32_t>(big.size()));
        // _exit skips the usual cleanup at exit, so the log has to be flushed first for the
        // message to reach r.out.
        FlushLogs();
        _exit(written ? 1 : 0);
    });
    EXPECT_EQ(r.exitCode, 0) << "a failed write must be reported";
    EXPECT_NE(r.out.find("file: failed to write " + path + " (27)"), std::string::npos) << r.out;
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_EQ(NamesIn(dir.Path()), std::vector<std::string>{"slot.sav"}) << "the temporary file must go";

    // A rename that fails: the target is a directory.
    ASSERT_EQ(mkdir(dir.Join("busy").c_str(), 0700), 0);
    CapturedLog log;
    EXPECT_FALSE(WriteFileAtomically(dir.Join("busy").c_str(), "x", 1));
    EXPECT_TRUE(IsDirectory(dir.Join("busy").c_str()));
    // The two names are slot.sav and busy.
    EXPECT_EQ(NamesIn(dir.Path()).size(), 2u) << "the temporary file must go";

    EXPECT_FALSE(WriteFileAtomically(dir.Join("none/x").c_str(), "x", 1)) << "missing directory";
    EXPECT_EQ(CapturedLog::Lines().size(), 2u) << CapturedLog::Text();
}

TEST(WriteFileAtomically, RemovesOnlyItsOwnStaleTemporaries) {
    TempDir dir;
    // What killed writes of slot.sav leave behind.
    const char* stale[] = {"slot.sav.a1B2c3", "slot.sav.ZZZZZZ", "slot.sav.000000"};
    // Names near the pattern, other files' temporaries, other kinds of
    // entries and a temporary that a live writer holds: none of them goes.
    const char* kept[] = {"slot.sav.bak",     "slot.sav.a1B2c",      "slot.sav.a1B2c34",
                          "slot.sav.a1-2c3",  "slot.sav.a1B2c3.old", "other.sav.a1B2c3",
                          "xslot.sav.a1B2c3", "slot.sa.a1B2c3",      "slot.savXa1B2c3"};
    for (const char* name : stale) dir.WriteFile(name, std::string(1000, 's'));
    // A temporary is the full target name, a dot and exactly six letters or digits. These names
    // each miss that in one way: too few or too many characters, a dash, a further suffix, another
    // file's name or no dot.
    for (const char* name : kept) dir.WriteFile(name, "keep");
    dir.WriteFile("sub/slot.sav.a1B2c3", "keep");
    dir.WriteFile("outside", "keep");
    // From here to slot.sav.inUse1 the names do fit the pattern, so only the kind of entry or the
    // lock can save them.
    ASSERT_EQ(mkdir(dir.Join("slot.sav.dir123").c_str(), 0700), 0);
    ASSERT_EQ(symlink(dir.Join("outside").c_str(), dir.Join("slot.sav.link12").c_str()), 0);
    ASSERT_EQ(mkfifo(dir.Join("slot.sav.fifo12").c_str(), 0600), 0);
    dir.WriteFile("slot.sav.inUse1", "being written");
    int busy = open(dir.Join("slot.sav.inUse1").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(flock(busy, LOCK_EX | LOCK_NB), 0);
    // The lock is another open file's, as a writer in another process holds it.
    ChildResult r = RunInChild([&] { _exit(WriteFileAtomically(dir.Join("slot.sav").c_str(), "new", 3) ? 0 : 1); });
    // Closing the descriptor releases the lock, so this must come after the child has finished.
    close(busy);
    EXPECT_EQ(r.exitCode, 0) << r.out;

    EXPECT_EQ(ReadFileBytes(dir.Join("slot.sav")), "new");
    for (const char* name : stale) EXPECT_FALSE(PathExists(dir.Join(name))) << name << " was left";
    for (const char* name : kept) EXPECT_EQ(ReadFileBytes(dir.Join(name)), "keep") << name << " was touched";
    EXPECT_EQ(ReadFileBytes(dir.Join("sub/slot.sav.a1B2c3")), "keep");
    EXPECT_EQ(ReadFileBytes(dir.Join("slot.sav.inUse1")), "being written");
    EXPECT_TRUE(IsDirectory(dir.Join("slot.sav.dir123").c_str()));
    EXPECT_EQ(ReadFileBytes(dir.Join("slot.sav.link12")), "keep") << "a link is no temporary";
    EXPECT_TRUE(PathExists(dir.Join("slot.sav.fifo12")));
    std::vector<std::string> names = NamesIn(dir.Path());
    // The 7 are sub, outside, the directory, the link, the FIFO, the locked temporary and slot.sav
    // itself; with the 9 kept names that makes 16.
    EXPECT_EQ(names.size(), sizeof kept / sizeof kept[0] + 7) << "no temporary of this write may be left";

    // A file without a directory part cleans the working directory.
    TempDir work;
    work.WriteFile("scores.dat.Q9x8W7", "stale");
    char previous[512];
    ASSERT_NE(GetWorkingDirectory(previous), nullptr);
    ASSERT_EQ(chdir(work.Path().c_str()), 0);
    // The result is kept and checked only after the old working directory is restored, so later
    // tests don't run inside a directory that is about to go.
    bool written = WriteFileAtomically("scores.dat", "s", 1);
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_TRUE(written);
    EXPECT_EQ(NamesIn(work.Path()), std::vector<std::string>{"scores.dat"});
}

}  // namespace
