// The whole program on the demo data from its first screen, driven by a
// recording: the boot logo, one commercial, the title splash (one key), the
// autosave notice (accept) and the opening cutscene pass in that order and
// the main menu follows; a frame captured during the logo shows the logo's
// backdrop.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "authoring/RecordingWriter.h"
#include "engine/core/Image.h"
#include "game/ui/MenuId.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"
#include "tools/mkdata/DemoBootMenu.h"

namespace {

// The screen ids in the order the log's "screen <id> started at step <n>" names them.
std::vector<int> StartedScreens(const std::string& log) {
    std::vector<int> ids;
    const std::string line = "screen ";
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        char* end = nullptr;
        long id = std::strtol(log.c_str() + at + line.size(), &end, 10);
        if (end != nullptr && std::string(end).rfind(" started at step ", 0) == 0) ids.push_back(static_cast<int>(id));
    }
    return ids;
}

// Steps of the recording: the logo runs from the first steps for 4 s, the
// commercial for 4 s after it, the splash waits for its key, the notice for
// accept; neither key may come before its screen waits for it.
constexpr uint32_t kLogoCapture = 120;
constexpr uint32_t kSplashKey = 700;
constexpr uint32_t kNoticeAccept = 1000;
constexpr uint32_t kQuit = 1500;

}  // namespace

TEST(StartupRoad, BootCommercialSplashNoticeAndOpeningLeadToTheMainMenu) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RecordingWriter writer;
    writer.Capture(kLogoCapture, 1);
    writer.Tap(kSplashKey, 'A');
    writer.Tap(kNoticeAccept, '\r');
    writer.Quit(kQuit);
    RecordedRun run = RunRecording(writer.Build(), 500);
    EXPECT_TRUE(run.result.exited) << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.log;

    const std::vector<int> road = {kMenuBoot,     kMenuProducts, kMenuSplash, kMenuAutosaveNotification,
                                   kMenuCutscene, kMenuMainMenu};
    EXPECT_EQ(StartedScreens(run.log), road) << run.log;
    const long boot = ScreenStartStep(run.log, kMenuBoot);
    const long splash = ScreenStartStep(run.log, kMenuSplash);
    const long notice = ScreenStartStep(run.log, kMenuAutosaveNotification);
    const long cutscene = ScreenStartStep(run.log, kMenuCutscene);
    std::printf("started at steps: boot %ld, commercial %ld, splash %ld, notice %ld, cutscene %ld, main menu %ld\n",
                boot, ScreenStartStep(run.log, kMenuProducts), splash, notice, cutscene,
                ScreenStartStep(run.log, kMenuMainMenu));
    // The logo's 4 s and the commercial's 4 s; the keys each at their screen.
    EXPECT_LT(boot, static_cast<long>(kLogoCapture)) << run.log;
    EXPECT_GE(ScreenStartStep(run.log, kMenuProducts) - boot, 240) << run.log;
    EXPECT_GE(splash - ScreenStartStep(run.log, kMenuProducts), 240) << run.log;
    EXPECT_LT(splash + 60, static_cast<long>(kSplashKey)) << run.log;
    EXPECT_GT(notice, static_cast<long>(kSplashKey)) << run.log;
    EXPECT_LT(notice + 60, static_cast<long>(kNoticeAccept)) << run.log;
    EXPECT_GT(cutscene, static_cast<long>(kNoticeAccept)) << run.log;
    EXPECT_LT(ScreenStartStep(run.log, kMenuMainMenu), static_cast<long>(kQuit)) << run.log;

    ASSERT_EQ(run.captures.count(1), 1u) << run.log;
    const std::string& tga = run.captures[1];
    std::unique_ptr<Image> frame(DecodeTga(reinterpret_cast<const uint8_t*>(tga.data()), tga.size(), -1));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 360);
    // Beside the logo, at the corners and on the edges, the backdrop.
    const int points[][2] = {{20, 20}, {620, 20}, {20, 340}, {620, 340}, {320, 20}, {320, 340}};
    for (const auto& point : points) {
        uint8_t pixel[4];
        frame->GetPixel(pixel, point[0], point[1]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pixel[c], kDemoBootBackdrop[c], 2) << point[0] << "," << point[1] << " channel " << c;
    }
}
