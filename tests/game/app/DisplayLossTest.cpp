// The X server going away under the running game: the game ends in order
// and at once, never hanging on the dead connection.

#include <chrono>
#include <csignal>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/ChildProcess.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

namespace {

// Runs a private X server and the game as two child processes, waits until the game's log says it
// has started, then kills the server and checks how the game ends. The log file ties the steps
// together: it shows when the game is up, and afterwards it must hold the message that names the
// lost display. The whole run is made once windowed and once fullscreen, with a fresh directory
// and server for each.
const char kXvfb[] = "/usr/bin/Xvfb";

// Polls up to 600 times with 50 ms between, so it gives up after about 30 s. The file is read anew
// each time because another process is still writing it.
bool WaitForFileText(const std::string& path, const std::string& text) {
    for (int i = 0; i < 600; ++i) {
        if (ReadFileBytes(path).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST(DisplayLoss, TheGameLogsItAndExitsWithAFailure) {
    if (access(kXvfb, X_OK) != 0) GTEST_SKIP() << "needs " << kXvfb;
    for (const char* options : {"Fullscreen = no\n", "Fullscreen = yes\n"}) {
        SCOPED_TRACE(options);
        TempDir dir;
        ASSERT_TRUE(WriteDemoData(dir.Join("vortel_games/zintaro")));
        dir.WriteFile(".config/vortel_games/zintaro/game.cfg", options);

        // A display of the test's own, which it can take away.
        ChildProcess server;
        ASSERT_TRUE(server.Start({kXvfb, "-displayfd", "1", "-screen", "0", "1280x720x24", "-nolisten", "tcp"}));
        ASSERT_TRUE(server.WaitForOutput("\n", 20000)) << "Xvfb gave no display number";
        // Output of "99\n" gives "99" here and ":99" for DISPLAY below. Waiting for the line end
        // first keeps a half-printed number from being used.
        std::string number = server.Output().substr(0, server.Output().find('\n'));

        ChildOptions environment;
        environment.env = {{"XDG_DATA_HOME", dir.Path()},
                           {"HOME", dir.Path()},
                           {"XDG_CONFIG_DIR", std::nullopt},
                           {"DISPLAY", ":" + number},
                           {"XAUTHORITY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"LIBGL_ALWAYS_SOFTWARE", std::string("1")}};
        ChildProcess program;
        ASSERT_TRUE(program.Start({ZINTARO_EXE}, environment));
        const std::string logPath = dir.Join("vortel_games/zintaro/log.txt");
        ASSERT_TRUE(WaitForFileText(logPath, "starting game\n")) << ReadFileBytes(logPath);

        // SIGKILL cannot be handled, so the server gets no chance to say goodbye to its clients.
        server.Signal(SIGKILL);
        server.Wait(10);
        // Far more than the game needs; a hang on the connection never ends.
        ChildResult result = program.Wait(15);
        EXPECT_FALSE(result.timedOut) << "the game hung on the lost display";
        EXPECT_TRUE(result.exited) << "signal " << result.signalNumber;
        EXPECT_NE(result.exitCode, 0);
        std::string log = ReadFileBytes(logPath);
        EXPECT_NE(log.find("display error: lost the connection to the X server :" + number + "\n"), std::string::npos)
            << log;
    }
}
