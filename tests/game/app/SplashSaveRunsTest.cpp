// Two starts of the whole program in one home, each driven to the main menu
// by a recording (a key at the splash, accept at the notice): the first
// creates the save game, the second reads it back without a refusal and
// takes the same road.

#include <gtest/gtest.h>

#include <string>

#include "authoring/RecordingWriter.h"
#include "game/ui/MenuId.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"
#include "tests/support/TempDir.h"

namespace {
// The road's timings as the start-up road test has them.
constexpr uint32_t kSplashKey = 700;
constexpr uint32_t kNoticeAccept = 1000;
constexpr uint32_t kQuit = 1500;

std::string Recording() {
    RecordingWriter writer;
    writer.Tap(kSplashKey, 'A');
    writer.Tap(kNoticeAccept, '\r');
    writer.Quit(kQuit);
    return writer.Build();
}

bool Has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }
}  // namespace

TEST(SplashSaveRuns, TheFirstStartCreatesTheSaveAndTheSecondLoadsIt) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir home;
    const std::string save = home.Join("vortel_games/zintaro/zintaro.sav");

    RecordedRun first = RunRecordingIn(home.Path(), Recording(), 500);
    EXPECT_TRUE(first.result.exited) << first.result.err;
    EXPECT_EQ(first.result.exitCode, 0) << first.log;
    EXPECT_TRUE(Has(first.log, "save: creating save game data")) << first.log;
    EXPECT_GT(ScreenStartStep(first.log, kMenuAutosaveNotification), static_cast<long>(kSplashKey)) << first.log;
    EXPECT_GE(ScreenStartStep(first.log, kMenuMainMenu), 0) << first.log;
    const std::string created = ReadFileBytes(save);
    ASSERT_FALSE(created.empty()) << "no save file after the first start";

    RecordedRun second = RunRecordingIn(home.Path(), Recording(), 500);
    EXPECT_TRUE(second.result.exited) << second.result.err;
    EXPECT_EQ(second.result.exitCode, 0) << second.log;
    EXPECT_TRUE(Has(second.log, "ReadSaveGameData: ")) << second.log;
    EXPECT_FALSE(Has(second.log, "save: creating save game data")) << second.log;
    EXPECT_FALSE(Has(second.log, "save: kept a copy")) << "the save was refused\n" << second.log;
    EXPECT_GT(ScreenStartStep(second.log, kMenuAutosaveNotification), static_cast<long>(kSplashKey)) << second.log;
    EXPECT_GE(ScreenStartStep(second.log, kMenuMainMenu), 0) << second.log;
    EXPECT_FALSE(ReadFileBytes(save).empty());
}
