// The whole program on the demo data, started in the demo level by a
// recording, with its own frame path and clear colour: a frame captured
// five seconds in shows the environment's sky behind everything of the
// level, to the corners of the window, and the world background's clouds.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "authoring/RecordingWriter.h"
#include "engine/core/Image.h"
#include "game/ui/MenuId.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"
#include "tools/mkdata/DemoEnvironment.h"
#include "tools/mkdata/DemoLevelScenes.h"

namespace {

constexpr uint32_t kCaptureStep = 300;

struct Probe {
    int x, y;  // window pixels of the 640 x 360 window, from the top left
    uint32_t color;
    const char* where;
};

}  // namespace

TEST(LevelBackdrop, TheRunningDemoLevelShowsItsSkyAndCloudsBehindTheLevel) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RecordingWriter writer;
    writer.SetBool("Debug - SkipMenu", true);
    writer.Capture(kCaptureStep, 1);
    writer.Quit(kCaptureStep + 10);
    RecordedRun run = RunRecording(writer.Build());
    EXPECT_TRUE(run.result.exited) << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.log;
    ASSERT_EQ(ScreenStartStep(run.log, kMenuGame), 0) << run.log;

    ASSERT_EQ(run.captures.count(1), 1u) << run.log;
    const std::string& tga = run.captures[1];
    std::unique_ptr<Image> frame(DecodeTga(reinterpret_cast<const uint8_t*>(tga.data()), tga.size(), -1));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->width, 640);
    ASSERT_EQ(frame->height, 360);
    const Probe probes[] = {
        {4, 4, kDemoSkyColor, "sky, top left"},         {635, 4, kDemoSkyColor, "sky, top right"},
        {4, 355, kDemoSkyColor, "sky, bottom left"},    {635, 355, kDemoSkyColor, "sky, bottom right"},
        {320, 355, kDemoSkyColor, "sky, bottom edge"},  {160, 250, kDemoSkyColor, "sky, left of the level's objects"},
        {70, 72, kDemoCloudColor, "the western cloud"}, {600, 87, kDemoCloudColor, "the eastern cloud"},
    };
    for (const Probe& p : probes) {
        uint8_t pixel[4];
        frame->GetPixel(pixel, p.x, p.y);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pixel[c], p.color >> (8 * c) & 0xFF, 3) << p.where << " channel " << c;
    }
}
