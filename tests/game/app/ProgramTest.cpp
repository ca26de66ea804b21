// The zintaro program itself, started as players start it.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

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

// What a run of the program left behind besides its result.
struct ProgramRun {
    std::string log;          // "log.txt"
    std::string dataDir;      // where the data were
    std::string screensaver;  // the xdg-screensaver calls, "action|id|" a line
};

// Starts the program (with options, when given, as its "game.cfg"), waits
// until it runs its loop, sends the signal and collects what it left. The
// only outside program it finds is a stand-in for xdg-screensaver. prepare,
// when given, changes the data first.
ChildResult SignalRunningProgram(int signalNumber, ProgramRun* run, const char* options = nullptr,
                                 const std::function<void(const std::string&)>& prepare = nullptr) {
    TempDir dir;
    run->dataDir = dir.Join("vortel_games/zintaro");
    std::string logPath = dir.Join("vortel_games/zintaro/log.txt");
    if (!WriteUserData(dir)) return ChildResult();
    if (prepare) prepare(dir.Join("vortel_games/zintaro"));
    if (options != nullptr) dir.WriteFile(".config/vortel_games/zintaro/game.cfg", options);
    dir.WriteFile("bin/xdg-screensaver",
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$SCREENSAVER_ARGS\"\n"
                  "echo >> \"$SCREENSAVER_ARGS\"\n");
    chmod(dir.Join("bin/xdg-screensaver").c_str(), 0755);
    ChildOptions environment = ProgramEnvironment(dir);
    environment.hideDialogs = false;
    environment.env.push_back({"PATH", dir.Join("bin")});
    environment.env.push_back({"SCREENSAVER_ARGS", dir.Join("screensaver")});
    ChildProcess program;
    if (!program.Start({ZINTARO_EXE}, environment)) return ChildResult();
    // The loop runs once the first screen has been asked for.
    EXPECT_TRUE(WaitForLogLine(logPath, "starting game\n")) << "the game never started";
    program.Signal(signalNumber);
    ChildResult result = program.Wait(30);
    run->log = ReadFileBytes(logPath);
    run->screensaver = ReadFileBytes(dir.Join("screensaver"));
    return result;
}

// In order of the lines, each found after the one before.
void ExpectInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << "\"" << line << "\" after the lines before it in:\n" << log;
        if (found != std::string::npos) at = found + line.size();
    }
}
}  // namespace

TEST(Program, StartsInOrderAndAnInterruptEndsInAnOrderlyQuit) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ProgramRun run;
    ChildResult result = SignalRunningProgram(SIGINT, &run);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountOf(result.out, "received quit signal 2\n"), 1u) << result.out;
    ExpectInOrder(run.log,
                  {"build 1, ", "resource: base dir " + run.dataDir + "\n", "options: creating new config file\n",
                   "SDL: setting ", "finished initializing renderer\n", "starting game initialization\n",
                   "finished initializing game\n", "starting game\n", "received quit signal 2\n"});
    EXPECT_EQ(CountOf(run.log, "received quit signal 2\n"), 1u);

    // Suspended with the window's id as a number, and resumed with the same.
    size_t line = run.screensaver.find('\n');
    ASSERT_NE(line, std::string::npos) << run.screensaver;
    std::string suspend = run.screensaver.substr(0, line);
    ASSERT_EQ(suspend.rfind("suspend|", 0), 0u) << run.screensaver;
    std::string id = suspend.substr(8, suspend.size() - 9);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(id.find_first_not_of("0123456789"), std::string::npos) << id;
    EXPECT_EQ(run.screensaver, suspend + "\nresume|" + id + "|\n");
}

TEST(Program, OpensTheWindowTheOptionsAskFor) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    struct Case {
        const char* options;
        const char* line;
    } cases[] = {
        // A 16:9 size fits any desktop of at least that size as it is.
        {"Fullscreen = no\nWindowSize = 960x540\n", "SDL: setting video mode 960x540\n"},
        {"Fullscreen = no\nWindowSize = 960x540\nVSync = no\nShadows = no\nDepthOfField = no\n",
         "SDL: setting video mode 960x540\n"},
        {"Fullscreen = yes\n", "SDL: setting fullscreen video mode "},
    };
    for (const Case& c : cases) {
        ProgramRun run;
        ChildResult result = SignalRunningProgram(SIGTERM, &run, c.options);
        EXPECT_EQ(result.exitCode, 0) << c.options;
        EXPECT_NE(run.log.find(c.line), std::string::npos) << c.options << run.log;
        EXPECT_EQ(run.log.find("disabling shadows"), std::string::npos) << run.log;
    }
}

TEST(Program, AnUnreadableIconIsLoggedAndTheDefaultKept) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ProgramRun run;
    ChildResult result = SignalRunningProgram(SIGINT, &run, nullptr, [](const std::string& data) {
        std::FILE* icon = std::fopen((data + "/Zintaro.tga").c_str(), "wb");
        if (icon == nullptr) return;
        std::fputs("not an image", icon);
        std::fclose(icon);
    });
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(CountOf(run.log, "image: failed to read window icon " + run.dataDir + "/Zintaro.tga\n"), 1u) << run.log;
    EXPECT_NE(run.log.find("finished initializing renderer\n"), std::string::npos) << run.log;
}

TEST(Program, FatalSignalIsLoggedAndKillsTheProcess) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ProgramRun run;
    ChildResult result = SignalRunningProgram(SIGSEGV, &run, "Fullscreen = no\n");
    EXPECT_TRUE(result.signaled) << "exited with " << result.exitCode;
    EXPECT_EQ(result.signalNumber, SIGSEGV);
    EXPECT_NE(result.out.find("received fatal signal 11\n"), std::string::npos) << result.out;
    EXPECT_NE(run.log.find("received fatal signal 11\n"), std::string::npos) << run.log;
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
    // The fatal message carries SDL's reason, which the log line before it shows too.
    const std::string fatalLine = "Fatal error\nSDL: failed to create window: ";
    size_t fatal = log.find(fatalLine);
    ASSERT_NE(fatal, std::string::npos) << log;
    size_t start = fatal + fatalLine.size();
    std::string reason = log.substr(start, log.find('\n', start) - start);
    EXPECT_FALSE(reason.empty()) << log;
    EXPECT_NE(log.find("SDL: failed to create window: " + reason + "\nFatal error"), std::string::npos) << log;
    EXPECT_EQ(log.find("render: need a device!"), std::string::npos) << log;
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

TEST(Program, StartedThroughPathItFindsTheDataBesideItself) {
    TempDir dir;
    // The program and the data in one directory; PATH leads there.
    ASSERT_TRUE(WriteDemoData(dir.Join("bin")));
    ASSERT_EQ(std::system(("cp " + std::string(ZINTARO_EXE) + " " + dir.Join("bin/zintaro")).c_str()), 0);
    dir.WriteFile("elsewhere/.keep", "");
    ChildOptions options = ProgramEnvironment(dir, "dummy");
    options.env.push_back({"PATH", dir.Join("bin") + ":/usr/bin:/bin"});
    options.env.push_back({"XDG_DATA_DIRS", dir.Join("nowhere")});
    ChildProcess program;
    ASSERT_TRUE(program.Start({"/bin/sh", "-c", "cd " + dir.Join("elsewhere") + " && exec zintaro"}, options));
    program.Wait(30);
    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    EXPECT_NE(log.find("resource: base dir " + dir.Join("bin") + "\n"), std::string::npos) << log;
}

TEST(Program, AnInstalledGameFindsItsDataThroughTheDataDirs) {
    TempDir dir;
    std::string prefix = dir.Join("prefix");
    ChildProcess install;
    ASSERT_TRUE(install.Start({ZINTARO_CMAKE_COMMAND, "--install", ZINTARO_BINARY_DIR, "--prefix", prefix}));
    ChildResult installed = install.Wait(120);
    ASSERT_EQ(installed.exitCode, 0) << installed.out << installed.err;
    EXPECT_TRUE(PathExists(prefix + "/bin/zintaro"));
    EXPECT_TRUE(PathExists(prefix + "/share/vortel_games/zintaro/Shaders/error.qzshader"));
    EXPECT_TRUE(PathExists(prefix + "/share/vortel_games/zintaro/package.toc"));

    dir.WriteFile("elsewhere/.keep", "");
    ChildOptions options = ProgramEnvironment(dir, "dummy");
    options.env.push_back({"XDG_DATA_DIRS", dir.Join("nowhere") + ":" + prefix + "/share"});
    ChildProcess program;
    ASSERT_TRUE(program.Start({"/bin/sh", "-c", "cd " + dir.Join("elsewhere") + " && exec " + prefix + "/bin/zintaro"},
                              options));
    program.Wait(30);
    std::string log = ReadFileBytes(dir.Join("vortel_games/zintaro/log.txt"));
    EXPECT_NE(log.find("resource: base dir " + prefix + "/share/vortel_games/zintaro\n"), std::string::npos) << log;
}
