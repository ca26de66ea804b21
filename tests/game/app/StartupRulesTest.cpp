// Where the program looks for its data, and the main loop's window size and
// frame pause.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Str.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Log.h"
#include "game/app/DataDirectory.h"
#include "game/app/FrameRules.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

namespace {
// The per-user data directory below dir, as the program sets it up.
void UseSaveDirectoryIn(const TempDir& dir) {
    EnvOverride data("XDG_DATA_HOME", dir.Path().c_str());
    PlatformConfig platform;
    platform.saveFolder = "vortel_games/zintaro";
    InitUserDirectories(platform);
}

std::vector<std::string> Candidates(const char* startDir, const char* programPath) {
    DynArray<Path> list;
    ListDataDirectoryCandidates(list, startDir, programPath);
    std::vector<std::string> out;
    for (const Path& path : list) out.push_back(path.text);
    return out;
}

void WriteMarker(const TempDir& temp, const std::string& dir) { temp.WriteFile(dir + "/Shaders/error.qzshader", "x"); }
}  // namespace

TEST(DataDirectory, CandidatesInOrder) {
    TempDir temp;
    UseSaveDirectoryIn(temp);
    std::string save = GetSaveDirectory();
    struct Case {
        const char* label;
        const char* dataDirs;  // null: unset
        const char* programPath;
        std::vector<std::string> expected;
    } cases[] = {
        {"defaults, program with a directory",
         nullptr,
         "/usr/games/zintaro",
         {"start", save, "/opt/orbtidezintaro", "/usr/games", "/usr/local/share//vortel_games/zintaro",
          "/usr/share/vortel_games/zintaro"}},
        {"a program path without '/' is in '.'",
         "/data",
         "zintaro",
         {"start", save, "/opt/orbtidezintaro", ".", "/data/vortel_games/zintaro"}},
        {"no program path", "/data", nullptr, {"start", save, "/opt/orbtidezintaro", "/data/vortel_games/zintaro"}},
        {"an empty program path", "/data", "", {"start", save, "/opt/orbtidezintaro", "/data/vortel_games/zintaro"}},
        {"relative entries are skipped, an empty one is tried",
         "a::b",
         nullptr,
         {"start", save, "/opt/orbtidezintaro", "/vortel_games/zintaro"}},
    };
    for (const Case& c : cases) {
        EnvOverride dirs("XDG_DATA_DIRS", c.dataDirs);
        EXPECT_EQ(Candidates("start", c.programPath), c.expected) << c.label;
    }
}

TEST(DataDirectory, FirstCandidateWithTheMarkerWins) {
    TempDir temp;
    UseSaveDirectoryIn(temp);
    WriteMarker(temp, "vortel_games/zintaro");
    WriteMarker(temp, "shared/vortel_games/zintaro");
    EnvOverride dirs("XDG_DATA_DIRS", temp.Join("shared").c_str());

    char dir[kPathSize];
    // The working directory holds no data: the per-user directory comes next.
    StrCopy(dir, temp.Join("empty").c_str(), kPathSize);
    FindDataDirectory(dir, kPathSize, nullptr);
    EXPECT_STREQ(dir, GetSaveDirectory());

    WriteMarker(temp, "work");
    StrCopy(dir, temp.Join("work").c_str(), kPathSize);
    FindDataDirectory(dir, kPathSize, nullptr);
    EXPECT_EQ(std::string(dir), temp.Join("work"));
}

TEST(DataDirectory, FatalWhenNoCandidateHoldsTheData) {
    TempDir temp;
    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        UseSaveDirectoryIn(temp);
        EnvOverride dirs("XDG_DATA_DIRS", "/nonexistent-a:/nonexistent-b");
        char dir[kPathSize];
        StrCopy(dir, temp.Path().c_str(), kPathSize);
        FindDataDirectory(dir, kPathSize, "/nonexistent-c/zintaro");
    });
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_NE(r.out.find("Could not find game data in working dir or " + temp.Join("vortel_games/zintaro") +
                         ", and no vortel_games/zintaro found in /nonexistent-a:/nonexistent-b"),
              std::string::npos)
        << r.out;
}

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

TEST(FrameRules, SleepAfterAFrame) {
    // Whole milliseconds of drawing: 0.5 ms counts as 0, 1.9 ms as 1.
    EXPECT_EQ(FrameSleepMicroseconds(0), 2000u);
    EXPECT_EQ(FrameSleepMicroseconds(1), 1000u);
    EXPECT_EQ(FrameSleepMicroseconds(2), 10u);
    EXPECT_EQ(FrameSleepMicroseconds(3), 10u);
    EXPECT_EQ(FrameSleepMicroseconds(4000000000u), 10u);
}
