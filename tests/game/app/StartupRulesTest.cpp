// Where the program looks for its data, and the main loop's window size and
// frame pause.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Str.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Files.h"
#include "engine/platform/os/Log.h"
#include "game/app/DataDirectory.h"
#include "game/app/FrameRules.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {
// The per-user data directory below dir, as the program sets it up.
void UseSaveDirectoryIn(const TempDir& dir) {
    // The variable has to be set before InitUserDirectories runs. The override is a local object,
    // so its scope ends with this function and the callers rely on what InitUserDirectories has
    // set up by then.
    EnvOverride data("XDG_DATA_HOME", dir.Path().c_str());
    PlatformConfig platform;
    platform.saveFolder = "vortel_games/zintaro";
    InitUserDirectories(platform);
}

// The files that exist for the search, by full path.
std::vector<std::string> g_files;
// The hook gets nothing but a path, so each case hands its files over through g_files. The
// comparison is exact: a doubled slash or a longer file name is a different file.
bool InFiles(const char* path) {
    for (const std::string& file : g_files)
        if (file == path) return true;
    return false;
}

// Every search here starts in "/work". A null or empty userDataDir or programDir drops out of the
// candidates, while a null dataDirs stands for the default list "/usr/local/share/:/usr/share".
DataDirectorySearch Search(const char* userDataDir, const char* programDir, const char* dataDirs) {
    DataDirectorySearch search;
    search.workingDir = "/work";
    search.userDataDir = userDataDir;
    search.programDir = programDir;
    search.dataDirs = dataDirs;
    search.fileExists = InFiles;
    return search;
}

std::vector<std::string> Candidates(const DataDirectorySearch& search) {
    DynArray<Path> list;
    ListDataDirectoryCandidates(list, search);
    std::vector<std::string> out;
    for (const Path& path : list) out.push_back(path.text);
    return out;
}

// The one file whose presence marks a data directory: for "/work" the search must ask for
// "/work/Shaders/error.qzshader", spelled just so, since InFiles compares whole strings.
std::string Marker(const std::string& dir) { return dir + "/Shaders/error.qzshader"; }
}  // namespace

// The order is the working directory, the per-user directory, the fixed /opt directory, the
// program's directory, then each data directory with "/vortel_games/zintaro" appended. The append
// adds its own slash, so the default entry "/usr/local/share/" gives a double one, which the
// expected text keeps.
TEST(DataDirectory, CandidatesInOrder) {
    // An entry of 601 characters, followed by a short one to show that the scan goes on after the
    // skip. The string is a named local so that the pointer from c_str() stays valid while the
    // cases run.
    std::string longEntries = "/" + std::string(600, 'x') + ":/c";
    struct Case {
        const char* label;
        DataDirectorySearch search;
        std::vector<std::string> expected;
    } cases[] = {
        {"defaults",
         Search("/home/u/.local/share/vortel_games/zintaro", "/usr/games", nullptr),
         {"/work", "/home/u/.local/share/vortel_games/zintaro", "/opt/orbtidezintaro", "/usr/games",
          "/usr/local/share//vortel_games/zintaro", "/usr/share/vortel_games/zintaro"}},
        {"a program directory of '.'",
         Search("/u", ".", "/data"),
         {"/work", "/u", "/opt/orbtidezintaro", ".", "/data/vortel_games/zintaro"}},
        {"no program directory, no per-user directory",
         Search(nullptr, "", "/data"),
         {"/work", "/opt/orbtidezintaro", "/data/vortel_games/zintaro"}},
        {"an empty per-user directory is no candidate",
         Search("", nullptr, "/data"),
         {"/work", "/opt/orbtidezintaro", "/data/vortel_games/zintaro"}},
        {"relative entries are skipped, an empty one is tried",
         Search("/u", nullptr, "a::b"),
         {"/work", "/u", "/opt/orbtidezintaro", "/vortel_games/zintaro"}},
        {"an entry too long for a path is skipped",
         Search("/u", nullptr, longEntries.c_str()),
         {"/work", "/u", "/opt/orbtidezintaro", "/c/vortel_games/zintaro"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Candidates(c.search), c.expected) << c.label;
}

// With files in both "/work" and "/u" the earlier candidate is taken; "/bin" beats
// "/usr/share/vortel_games/zintaro" because the program's directory is listed before the data
// directories.
TEST(DataDirectory, FirstCandidateWithTheMarkerWins) {
    struct Case {
        std::vector<std::string> files;
        const char* found;  // null: none
    } cases[] = {
        {{Marker("/work"), Marker("/u")}, "/work"},
        {{Marker("/usr/share/vortel_games/zintaro"), Marker("/bin")}, "/bin"},
        {{Marker("/usr/share/vortel_games/zintaro")}, "/usr/share/vortel_games/zintaro"},
        // A directory that only shares a prefix with the marker's path does not count.
        {{"/work/Shaders", "/u/Shaders/error.qzshader.old"}, nullptr},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        g_files = c.files;
        Path found;
        bool any = SearchDataDirectory(found, Search("/u", "/bin", nullptr));
        // The label is the case's first file; the empty case needs its own text, as files[0] would
        // read past the end of an empty vector.
        EXPECT_EQ(any, c.found != nullptr) << (c.files.empty() ? "no files" : c.files[0]);
        // The path is compared only when one was both expected and found; a mismatch between the
        // two has already failed above.
        if (any && c.found != nullptr) {
            EXPECT_STREQ(found.text, c.found);
        }
    }
    g_files.clear();
}

// The message names the per-user directory and the data directory list as given, unsplit. The
// program's directory "/bin" is searched too but does not appear in the text.
TEST(DataDirectory, TheMessageWhenNothingHoldsTheData) {
    char message[2048];
    FormatNoDataMessage(message, sizeof message, Search("/home/u/.local/share/vortel_games/zintaro", "/bin", "/a:/b"));
    EXPECT_STREQ(message,
                 "Could not find game data in working dir or /home/u/.local/share/vortel_games/zintaro, and no "
                 "vortel_games/zintaro found in /a:/b");
    // Without a per-user directory it shows as nothing, and the default dirs are named.
    FormatNoDataMessage(message, sizeof message, Search(nullptr, "/bin", nullptr));
    EXPECT_STREQ(message,
                 "Could not find game data in working dir or , and no vortel_games/zintaro found in "
                 "/usr/local/share/:/usr/share");
}

TEST(DataDirectory, TheProgramsDirectoryIsWhereItsFileIs) {
    Path dir;
    // The test program lies in the build's tests directory, whatever path it was started by.
    FindProgramDirectory(dir, "not/the/real/path");
    char executable[kPathSize];
    ASSERT_TRUE(GetExecutablePath(executable, kPathSize));
    // The directory must come back without a trailing slash. The executable's name is written out
    // here, so renaming the test program means changing this line.
    EXPECT_EQ(std::string(dir.text) + "/test_game_app", executable);
}

// The search runs in a child process because it ends the program when it finds nothing; the parent
// then checks the exit code and the printed message.
TEST(DataDirectory, FatalWhenNoCandidateHoldsTheData) {
    TempDir temp;
    ChildResult r = RunInChild([&] {
        // The log must exist before the search, with stdout among its sinks, because the parent
        // reads the message from the child's output.
        CreateLog(StdoutAndFileSink);
        UseSaveDirectoryIn(temp);
        EnvOverride dirs("XDG_DATA_DIRS", "/nonexistent-a:/nonexistent-b");
        char dir[kPathSize];
        StrCopy(dir, temp.Path().c_str(), kPathSize);
        FindDataDirectory(dir, kPathSize, "/nonexistent-c/zintaro");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Could not find game data in working dir or " + temp.Join("vortel_games/zintaro") +
                         ", and no vortel_games/zintaro found in /nonexistent-a:/nonexistent-b\n"),
              std::string::npos)
        << r.out;
}

// The results match a size first cut to the desktop, then shrunk on the side that is too long,
// with fractions dropped. 2000x1000 on 1920x1080 becomes 1920x1000, and 1000 * 16 / 9 gives a
// width of 1777; 1600x900 on 1280x1024 becomes 1280x900, and 1280 * 9 / 16 gives a height of 720.
TEST(FrameRules, WindowKeepsSixteenByNine) {
    struct Case {
        int wantedWidth, wantedHeight, desktopWidth, desktopHeight, width, height;
    } cases[] = {
        {1280, 720, 1920, 1080, 1280, 720},
        {2000, 1000, 1920, 1080, 1777, 1000},
        {1600, 900, 1280, 1024, 1280, 720},
        {4000, 3000, 1920, 1080, 1920, 1080},
    };
    for (const Case& c : cases) {
        WindowSize size = ChooseWindowSize(c.wantedWidth, c.wantedHeight, c.desktopWidth, c.desktopHeight);
        EXPECT_EQ(size.width, c.width) << c.wantedWidth << "x" << c.wantedHeight;
        EXPECT_EQ(size.height, c.height) << c.wantedWidth << "x" << c.wantedHeight;
    }
}

// The pause fills drawing time up to 2 ms and is at least 10 microseconds: 1900 counts as 1 ms and
// leaves 1000, 2000 leaves nothing and gets the 10. Negative times count as no drawing.
// 4000000000000 microseconds are 4000000000 ms, more than a signed 32-bit integer holds, so the
// arithmetic must stay wide until the result is limited.
TEST(FrameRules, SleepAfterAFrame) {
    struct Case {
        int64_t drawMicroseconds;
        uint32_t sleep;
    } cases[] = {
        // Whole milliseconds of drawing: 0.5 ms counts as 0, 1.9 ms as 1.
        {500, 2000},
        {1900, 1000},
        {2000, 10},
        {3000, 10},
        // A frame of days, or the clock gone back, never makes a long sleep.
        {4000000000000, 10},
        {INT64_MAX, 10},
        {-5000000, 2000},
        {INT64_MIN, 2000},
    };
    for (const Case& c : cases) EXPECT_EQ(FrameSleepMicroseconds(c.drawMicroseconds), c.sleep) << c.drawMicroseconds;
}

// The wait is kept between 10 and 16666 microseconds, the upper bound being one step at 60 a
// second (1000000 / 60, fraction dropped). A step already due, at 0 or -300, still gives the short
// sleep of 10.
TEST(FrameRules, IdleSleepUntilTheNextStep) {
    struct Case {
        int64_t untilStep;
        uint32_t sleep;
    } cases[] = {
        {5000, 5000},
        {0, 10},
        {-300, 10},
        // A step clock far behind or ahead never sleeps past one step.
        {INT64_MAX, 16666},
        {INT64_MIN, 10},
    };
    for (const Case& c : cases) EXPECT_EQ(IdleSleepMicroseconds(c.untilStep), c.sleep) << c.untilStep;
}
