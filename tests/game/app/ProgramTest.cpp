// The zintaro program itself, started as players start it.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

#include "tests/support/ChildProcess.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TextSearch.h"

namespace {
// The demo data in the per-user data directory, one of the places the
// program looks for its data.
bool WriteUserData(const TempDir& dir) { return WriteDemoData(dir.Join("vortel_games/zintaro")); }

// The program opens its window on the X display (Mesa's software renderer),
// or, with videoDriver, on that SDL video driver.
ChildOptions ProgramEnvironment(const TempDir& dir, const char* videoDriver = nullptr) {
    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", dir.Path()}, {"HOME", dir.Path()}, {"LIBGL_ALWAYS_SOFTWARE", std::string("1")}};
    if (videoDriver != nullptr) {
        options.env.push_back({"SDL_VIDEODRIVER", std::string(videoDriver)});
    } else {
        options.env.push_back({"SDL_VIDEODRIVER", std::nullopt});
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
// collects what it printed; log receives "log.txt", dataDir where the data
// were. prepare, when given, changes the data first.
ChildResult SignalRunningProgram(int signalNumber, std::string* log, std::string* dataDir = nullptr,
                                 const std::function<void(const std::string&)>& prepare = nullptr) {
    TempDir dir;
    if (dataDir != nullptr) *dataDir = dir.Join("vortel_games/zintaro");
    std::string logPath = dir.Join("vortel_games/zintaro/log.txt");
    if (!WriteUserData(dir)) return ChildResult();
    if (prepare) prepare(dir.Join("vortel_games/zintaro"));
    ChildProcess program;
    if (!program.Start({ZINTARO_EXE}, ProgramEnvironment(dir))) return ChildResult();
    // The loop runs once the renderer has started.
    EXPECT_TRUE(WaitForLogLine(logPath, "finished initializing renderer\n")) << "the renderer never started";
    program.Signal(signalNumber);
    ChildResult result = program.Wait(30);
    *log = ReadFileBytes(logPath);
    return result;
}
}  // namespace

TEST(Program, InterruptEndsInAnOrderlyQuit) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string log;
    std::string dataDir;
    ChildResult result = SignalRunningProgram(SIGINT, &log, &dataDir);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountOf(result.out, "received quit signal 2\n"), 1u) << result.out;

    size_t build = log.find("build 1, ");
    ASSERT_NE(build, std::string::npos) << log;
    size_t data = log.find("resource: base dir " + dataDir + "\n");
    size_t window = log.find("SDL: setting video mode 1280x720\n");
    size_t renderer = log.find("finished initializing renderer\n");
    EXPECT_LT(build, data) << log;
    EXPECT_LT(data, window) << log;
    EXPECT_LT(window, renderer) << log;
    EXPECT_LT(renderer, log.find("received quit signal")) << log;
    EXPECT_EQ(CountOf(log, "received quit signal 2\n"), 1u);
}

TEST(Program, AnUnreadableIconIsLoggedAndTheDefaultKept) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    std::string log;
    std::string dataDir;
    ChildResult result = SignalRunningProgram(SIGINT, &log, &dataDir, [](const std::string& data) {
        std::FILE* icon = std::fopen((data + "/Zintaro.tga").c_str(), "wb");
        if (icon == nullptr) return;
        std::fputs("not an image", icon);
        std::fclose(icon);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountOf(log, "image: failed to read window icon " + dataDir + "/Zintaro.tga\n"), 1u) << log;
    EXPECT_NE(log.find("finished initializing renderer\n"), std::string::npos) << log;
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
    ASSERT_TRUE(WriteUserData(dir));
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

TEST(Program, StopsWhenItFindsNoData) {
    TempDir dir;
    ChildOptions options = ProgramEnvironment(dir, "dummy");
    options.env.push_back({"XDG_DATA_DIRS", dir.Join("nowhere")});
    ChildProcess program;
    ASSERT_TRUE(program.Start({ZINTARO_EXE}, options));
    ChildResult result = program.Wait(30);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 255);
    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    EXPECT_NE(log.find("Could not find game data in working dir or " + dir.Join("vortel_games/zintaro") +
                       ", and no vortel_games/zintaro found in " + dir.Join("nowhere")),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("SDL: setting video mode"), std::string::npos) << log;
}
