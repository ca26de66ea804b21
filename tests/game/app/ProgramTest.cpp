// The zintaro program itself, started as players start it.

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSearch.h"

namespace {
bool HaveDisplay() { return std::getenv("DISPLAY") != nullptr; }

// The program opens its window on the X display (Mesa's software renderer),
// or, with videoDriver, on that SDL video driver.
ChildOptions ProgramEnvironment(const TempDir& dir, const char* videoDriver = nullptr) {
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Path()}, {"LIBGL_ALWAYS_SOFTWARE", std::string("1")}};
    if (videoDriver != nullptr) {
        options.env.push_back({"SDL_VIDEODRIVER", std::string(videoDriver)});
    } else {
        options.env.push_back({"SDL_VIDEODRIVER", std::nullopt});
        // In sanitizer builds: SDL and the GL driver leave a few blocks behind
        // at exit, as a plain SDL program with a GL window does too.
        options.env.push_back({"ASAN_OPTIONS", std::string("detect_leaks=0")});
    }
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
    // The window is open and the loop runs once the device has spoken.
    EXPECT_TRUE(WaitForLogLine(logPath, "hardware accelerated\n")) << "the program never opened its window";
    program.Signal(signalNumber);
    ChildResult result = program.Wait(30);
    *log = ReadFileBytes(logPath);
    return result;
}
}  // namespace

TEST(Program, InterruptEndsInAnOrderlyQuit) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string log;
    ChildResult result = SignalRunningProgram(SIGINT, &log);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(CountOf(result.out, "received quit signal 2\n"), 1u) << result.out;

    size_t build = log.find("build 1, ");
    ASSERT_NE(build, std::string::npos) << log;
    size_t window = log.find("SDL: setting video mode 1280x720\n");
    EXPECT_LT(build, window) << log;
    EXPECT_LT(window, log.find("received quit signal")) << log;
    EXPECT_EQ(CountOf(log, "received quit signal 2\n"), 1u);
}

TEST(Program, FatalSignalIsLoggedAndKillsTheProcess) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string log;
    ChildResult result = SignalRunningProgram(SIGSEGV, &log);
    EXPECT_TRUE(result.signaled) << "exited with " << result.exitCode;
    EXPECT_EQ(result.signalNumber, SIGSEGV);
    EXPECT_NE(result.out.find("received fatal signal 11\n"), std::string::npos) << result.out;
    EXPECT_NE(log.find("received fatal signal 11\n"), std::string::npos) << log;
}

TEST(Program, StopsWhenNoWindowCanBeOpened) {
    TempDir dir;
    ChildProcess program;
    ASSERT_TRUE(program.Start({ZINTARO_EXE}, ProgramEnvironment(dir, "dummy")));
    ChildResult result = program.Wait(30);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    size_t failed = log.find("SDL: failed to create window: ");
    EXPECT_NE(failed, std::string::npos) << log;
    EXPECT_LT(failed, log.find("render: need a device!")) << log;
}
