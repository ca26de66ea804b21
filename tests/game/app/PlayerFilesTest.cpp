// Something other than a file where the game keeps the player's files (a
// FIFO, a directory, a device): the game starts as without the file, says
// so in its log, and quits on SIGTERM.

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

enum class Kind { kFifo, kDirectory, kDevice };

bool MakeInPlaceOfFile(const std::string& path, Kind kind) {
    switch (kind) {
        case Kind::kFifo:
            return mkfifo(path.c_str(), 0644) == 0;
        case Kind::kDirectory:
            return mkdir(path.c_str(), 0755) == 0;
        case Kind::kDevice:
            return symlink("/dev/zero", path.c_str()) == 0;
    }
    return false;
}

}  // namespace

TEST(PlayerFiles, SomethingOtherThanAFileNeverHoldsTheGameUp) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    const struct {
        const char* name;
        Kind kind;
    } cases[] = {{"FIFOs", Kind::kFifo}, {"directories", Kind::kDirectory}, {"devices", Kind::kDevice}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string data = dir.Join("vortel_games/zintaro");
        const std::string config = dir.Join(".config/vortel_games/zintaro");
        ASSERT_TRUE(WriteDemoData(data));
        dir.WriteFile(".config/vortel_games/zintaro/placeholder", "");
        const std::vector<std::string> files = {data + "/log.txt", data + "/scores.dat", data + "/zintaro.sav",
                                                config + "/game.cfg"};
        for (const std::string& file : files) ASSERT_TRUE(MakeInPlaceOfFile(file, c.kind)) << file;

        ChildOptions environment;
        environment.env = {{"XDG_DATA_HOME", dir.Path()},
                           {"HOME", dir.Path()},
                           {"XDG_CONFIG_DIR", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"LIBGL_ALWAYS_SOFTWARE", std::string("1")}};
        ChildProcess program;
        ASSERT_TRUE(program.Start({ZINTARO_EXE}, environment));
        // Standard error holds the log when log.txt cannot.
        EXPECT_TRUE(program.WaitForError("starting game\n", 30000)) << "the game never started";
        program.Signal(SIGTERM);
        ChildResult result = program.Wait(30);
        EXPECT_TRUE(result.exited && result.exitCode == 0) << result.err;
        EXPECT_NE(result.err.find("log: cannot use " + files[0] + " as the log file"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("leaderboard: " + files[1] + " is not a regular file"), std::string::npos)
            << result.err;
        // The save is read later, through the same whole-file read as the options.
        EXPECT_NE(result.err.find("file: " + files[3] + " is not a regular file"), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("received quit signal 15\n"), std::string::npos) << result.err;
    }
}
