// The zintaro program itself, started as players start it.

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSearch.h"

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

// Starts the program, waits until it runs its loop, sends the signal and
// collects what it printed; log receives "log.txt".
ChildResult SignalRunningProgram(int signalNumber, std::string* log) {
    TempDir dir;
    std::string logPath = dir.Join("vortel_games/zintaro/log.txt");
    ChildProcess program;
    if (!program.Start({ZINTARO_EXE}, ProgramEnvironment(dir))) return ChildResult();
    EXPECT_TRUE(WaitForLogLine(logPath, "build ")) << "the program never logged its build line";
    program.Signal(signalNumber);
    ChildResult result = program.Wait(30);
    *log = ReadFileBytes(logPath);
    return result;
}
}  // namespace

TEST(Program, InterruptEndsInAnOrderlyQuit) {
    std::string log;
    ChildResult result = SignalRunningProgram(SIGINT, &log);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(CountOf(result.out, "received quit signal 2\n"), 1u) << result.out;

    size_t build = log.find("build 1, ");
    ASSERT_NE(build, std::string::npos) << log;
    EXPECT_LT(build, log.find("received quit signal")) << log;
    EXPECT_EQ(CountOf(log, "received quit signal 2\n"), 1u);
}

TEST(Program, FatalSignalIsLoggedAndKillsTheProcess) {
    std::string log;
    ChildResult result = SignalRunningProgram(SIGSEGV, &log);
    EXPECT_TRUE(result.signaled) << "exited with " << result.exitCode;
    EXPECT_EQ(result.signalNumber, SIGSEGV);
    EXPECT_NE(result.out.find("received fatal signal 11\n"), std::string::npos) << result.out;
    EXPECT_NE(log.find("received fatal signal 11\n"), std::string::npos) << log;
}
