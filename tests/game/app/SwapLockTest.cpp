// The program's frames on Mesa's software rasterizer leave the driver no lock
// to free while one of its rasterizer threads holds it. Its llvmpipe frees a
// finished frame's fence inside the buffer swap, and the thread that has just
// signalled it may not have let go of the fence's lock yet: its unlock then
// writes into freed memory, which glibc later reports as a corrupted heap
// ("corrupted double-linked list") and aborts. A probe preloaded into the
// program reports every mutex destroyed while another thread holds it.

#include <gtest/gtest.h>

#include <string>

#include "authoring/RecordingWriter.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RenderTestRenderer.h"
#include "tests/support/TempDir.h"

TEST(SwapLock, TheProgramsFramesFreeNoLockARasterizerThreadHolds) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the probe replaces a function that the sanitizer's runtime intercepts";
#endif
    TempDir home;
    ASSERT_TRUE(WriteDemoData(home.Join("vortel_games/zintaro")));
    home.WriteFile(".config/vortel_games/zintaro/game.cfg", "Fullscreen = no\nWindowSize = 640x360\nVSync = no\n");
    // The boot logo and the commercial: about 600 frames of menus, in which
    // the driver frees a held lock a few times without the wait before the swap.
    RecordingWriter recording;
    recording.Quit(600);
    std::string error;
    ASSERT_TRUE(recording.WriteTo(home.Join("input.zrec"), &error)) << error;

    ChildOptions options;
    options.env = {{"XDG_DATA_HOME", home.Path()},
                   {"HOME", home.Path()},
                   {"LIBGL_ALWAYS_SOFTWARE", std::string("1")},
                   {"SDL_VIDEODRIVER", std::nullopt},
                   {"SDL_AUDIODRIVER", std::string("dummy")},
                   {"LD_PRELOAD", std::string(ZINTARO_LOCK_PROBE)}};
    options.timeoutSeconds = 300;
    ChildProcess program;
    ASSERT_TRUE(program.Start({ZINTARO_EXE, "--play-recording", home.Join("input.zrec")}, options));
    ChildResult result = program.Wait(300);
    EXPECT_TRUE(result.exited) << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = ReadFileBytes(home.Join("vortel_games/zintaro/log.txt"));
    EXPECT_NE(log.find("recording: quit at step 600"), std::string::npos) << log;
    EXPECT_EQ(result.err.find("lock probe:"), std::string::npos) << result.err;
}
