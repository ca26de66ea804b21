// The whole program on the demo data from its first screen to the level map
// after the demo level, driven by one recording: boot logo, commercial,
// splash (a key), autosave notice (accept), opening cutscene, main menu
// (play), world map (world 0), level map (level 0), the world's cutscene,
// the demo level played through with two jumps, its results (continue) and
// the level map again.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "authoring/RecordingWriter.h"
#include "game/ui/MenuId.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"

namespace {

struct StartedScreen {
    int id;
    long step;
};

// Every "screen <id> started at step <n>" line of the log, in order.
std::vector<StartedScreen> StartedScreens(const std::string& log) {
    std::vector<StartedScreen> screens;
    const std::string line = "screen ";
    const std::string started = " started at step ";
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
        char* end = nullptr;
        long id = std::strtol(log.c_str() + at + line.size(), &end, 10);
        if (end == nullptr || std::string(end).rfind(started, 0) != 0) continue;
        long step = std::strtol(end + started.size(), nullptr, 10);
        screens.push_back({static_cast<int>(id), step});
    }
    return screens;
}

// Where the run left the road: empty while it is on it.
std::string WhereTheRoadWasLeft(const std::vector<StartedScreen>& seen, const std::vector<int>& road) {
    char text[160];
    for (size_t i = 0; i < road.size(); ++i) {
        if (i >= seen.size()) {
            long last = seen.empty() ? -1 : seen.back().step;
            std::snprintf(text, sizeof text, "the road ended after step %ld: screen %d never started", last, road[i]);
            return text;
        }
        if (seen[i].id != road[i]) {
            std::snprintf(text, sizeof text, "at step %ld screen %d started where screen %d was due", seen[i].step,
                          seen[i].id, road[i]);
            return text;
        }
    }
    if (seen.size() > road.size()) {
        std::snprintf(text, sizeof text, "at step %ld screen %d started after the road's end", seen[road.size()].step,
                      seen[road.size()].id);
        return text;
    }
    return "";
}

// Steps of the recording, each key well after its screen waits for it (the
// menus' intros take up to a second or two) and before the next key.
constexpr uint32_t kSplashKey = 700;
constexpr uint32_t kNoticeAccept = 1000;
constexpr uint32_t kMainMenuPlay = 1800;
constexpr uint32_t kWorldAccept = 2300;
constexpr uint32_t kLevelAccept = 2800;
// The step the level's screen starts on after the world's cutscene, and the
// demo level's jumps from there (its two obstacles; the end at about 500).
constexpr uint32_t kLevelStart = 3101;
constexpr uint32_t kJumps[] = {338, 473};
// The results wait about 7.5 s after the end and a fade; the tally is done
// well before this.
constexpr uint32_t kResultsContinue = kLevelStart + 1200;
constexpr uint32_t kQuit = kLevelStart + 1500;

}  // namespace

TEST(WholeRoad, OneRecordingRunsFromTheBootLogoThroughTheDemoLevelBackToTheLevelMap) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the whole road's run of the program takes minutes under AddressSanitizer";
#endif
    RecordingWriter writer;
    writer.Tap(kSplashKey, 'A');
    writer.Tap(kNoticeAccept, '\r');
    writer.Tap(kMainMenuPlay, '\r');
    writer.Tap(kWorldAccept, '\r');
    writer.Tap(kLevelAccept, '\r');
    for (uint32_t jump : kJumps) writer.Tap(kLevelStart + jump, ' ', 8);
    writer.Tap(kResultsContinue, '\r');
    writer.Quit(kQuit);
    RecordedRun run = RunRecording(writer.Build(), 540);
    EXPECT_TRUE(run.result.exited) << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << run.log;

    const std::vector<StartedScreen> seen = StartedScreens(run.log);
    for (const StartedScreen& screen : seen) std::printf("screen %d started at step %ld\n", screen.id, screen.step);
    const std::vector<int> road = {kMenuBoot,     kMenuProducts, kMenuSplash,       kMenuAutosaveNotification,
                                   kMenuCutscene, kMenuMainMenu, kMenuWorldMap,     kMenuLevelMap,
                                   kMenuCutscene, kMenuGame,     kMenuLevelResults, kMenuLevelMap};
    EXPECT_EQ(WhereTheRoadWasLeft(seen, road), "") << run.log;
    // The jumps hold only from the level's own first step.
    const long level = ScreenStartStep(run.log, kMenuGame);
    EXPECT_EQ(level, static_cast<long>(kLevelStart)) << "the level's jumps are placed for that step";
    // Played to its end: the end, its wait and the fade before the results.
    EXPECT_GT(ScreenStartStep(run.log, kMenuLevelResults) - level, 500 + 450 + 32) << run.log;
    EXPECT_LT(ScreenStartStep(run.log, kMenuLevelResults), static_cast<long>(kResultsContinue)) << run.log;
}
