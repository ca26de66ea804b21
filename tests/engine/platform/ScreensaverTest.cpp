// The desktop screensaver commands: the window id goes to xdg-screensaver as
// a plain number in its own argument.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "engine/platform/Screensaver.h"
#include "tests/support/EnvOverride.h"
#include "tests/support/TempDir.h"

TEST(Screensaver, SuspendAndResumeNameTheWindowByNumber) {
    TempDir dir;
    std::string argsPath = dir.Join("args");
    // Writes its arguments, each followed by "|", and answers as told.
    dir.WriteFile("bin/xdg-screensaver",
                  "#!/bin/sh\n"
                  "for a in \"$@\"; do printf '%s|' \"$a\"; done >> \"$SCREENSAVER_ARGS\"\n"
                  "echo >> \"$SCREENSAVER_ARGS\"\n"
                  "exit \"$SCREENSAVER_STATUS\"\n");
    chmod(dir.Join("bin/xdg-screensaver").c_str(), 0755);
    EnvOverride path("PATH", (dir.Join("bin") + ":/usr/bin:/bin").c_str());
    EnvOverride args("SCREENSAVER_ARGS", argsPath.c_str());
    {
        EnvOverride status("SCREENSAVER_STATUS", "0");
        EXPECT_EQ(SuspendScreensaver(0x2a00007ul), 0);
        // Ids above 2^31 stay positive: an unsigned long, never a negative int.
        ResumeScreensaver(0xfffffffful);
    }
    {
        EnvOverride status("SCREENSAVER_STATUS", "3");
        EXPECT_EQ(SuspendScreensaver(1), 3);
    }
    EXPECT_EQ(ReadFileBytes(argsPath), "suspend|44040199|\nresume|4294967295|\nsuspend|1|\n");
}

TEST(Screensaver, AMissingCommandIsReportedNotFatal) {
    TempDir dir;
    EnvOverride path("PATH", dir.Path().c_str());
    EXPECT_EQ(SuspendScreensaver(5), 127);
    ResumeScreensaver(5);
}
