// The whole program on the demo data, started in the demo level by a
// recording: the level plays from its start to its end, the screen fades to
// black and the level results follow, with sound all the while.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "authoring/RecordingWriter.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"

namespace {
// The loudest sample of the disk driver's 16-bit frames from byte `from` on.
int Peak(const std::string& audio, size_t from) {
    int peak = 0;
    for (size_t at = from; at + 1 < audio.size(); at += 2) {
        int16_t sample;
        std::memcpy(&sample, audio.data() + at, sizeof sample);
        int level = sample < 0 ? -sample : sample;
        if (level > peak) peak = level;
    }
    return peak;
}
}  // namespace

TEST(RecordedLevel, TheDemoLevelPlaysToItsEndFadesAndShowsTheResults) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a whole level's run of the program takes minutes under AddressSanitizer";
#endif
    // The runner crosses the demo level's ground by itself: Space jumps its
    // two obstacles (at x 16 and 40, about 1.8 units ahead); the level end
    // (x 46) is passed between steps 500 and 520.
    RecordingWriter writer;
    writer.SetBool("Debug - SkipMenu", true);
    writer.Tap(338, ' ', 8);
    writer.Tap(473, ' ', 8);
    writer.Quit(1100);
    RecordedRun run = RunRecording(writer.Build(), 540);
    EXPECT_TRUE(run.result.exited) << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("recording: quit at step 1100\n"), std::string::npos) << run.log;
    long level = ScreenStartStep(run.log, 7);
    long results = ScreenStartStep(run.log, 8);
    ASSERT_EQ(level, 0) << run.log;
    // The level's end, then its 7.5 s wait and the fade to black (32 steps).
    EXPECT_GT(results, 500 + 450 + 32) << run.log;
    EXPECT_LT(results, 1100) << run.log;
    EXPECT_EQ(ScreenStartStep(run.log, 7, 1), -1) << "one visit, no restart";
    // Sound all the while: the disk driver wrote the level's music and effects.
    const size_t secondOfFrames = 44100 * 4;
    ASSERT_GT(run.audio.size(), 10 * secondOfFrames);
    EXPECT_GT(Peak(run.audio, 2 * secondOfFrames), 1000) << run.audio.size() << " bytes of sound";
}
