// The zintaro program itself, started as players start it.

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {
ChildOptions ProgramEnvironment(const TempDir& dir) {
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Path()}, {"SDL_VIDEODRIVER", "dummy"}};
    return options;
}

// Standard output is a pipe here and so block-buffered; the log file is
// flushed at every line.
bool WaitForLogLine(const std::string& path, const std::string& text) {
    for (int i = 0; i < 400; ++i) {
        if (ReadFileBytes(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

size_t CountOf(const std::string& text, const std::string& needle) {
    size_t count = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++count;
    return count;
}
}  // namespace

TEST(Program, InterruptEndsInAnOrderlyQuit) {
    TempDir dir;
    ChildProcess program;
    ASSERT_TRUE(program.Start({ZINTARO_EXE}, ProgramEnvironment(dir)));
    ASSERT_TRUE(WaitForLogLine(dir.Join("vortel_games/zintaro/log.txt"), "build "));
    program.Signal(SIGINT);
    ChildResult result = program.Wait(30);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(CountOf(result.out, "received quit signal 2\n"), 1u) << result.out;

    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    size_t build = log.find("build 1, ");
    ASSERT_NE(build, std::string::npos) << log;
    EXPECT_LT(build, log.find("received quit signal")) << log;
    EXPECT_EQ(CountOf(log, "received quit signal 2\n"), 1u);
}

TEST(Program, FatalSignalIsLoggedAndKillsTheProcess) {
    TempDir dir;
    ChildProcess program;
    ASSERT_TRUE(program.Start({ZINTARO_EXE}, ProgramEnvironment(dir)));
    ASSERT_TRUE(WaitForLogLine(dir.Join("vortel_games/zintaro/log.txt"), "build "));
    program.Signal(SIGSEGV);
    ChildResult result = program.Wait(30);
    EXPECT_TRUE(result.signaled) << "exited with " << result.exitCode;
    EXPECT_EQ(result.signalNumber, SIGSEGV);
    EXPECT_NE(result.out.find("received fatal signal 11\n"), std::string::npos) << result.out;
    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    EXPECT_NE(log.find("received fatal signal 11\n"), std::string::npos) << log;
}
