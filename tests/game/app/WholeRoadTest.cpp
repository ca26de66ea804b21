// The whole program on the demo data from its first screen to the level map
// after the demo level, driven by one recording: boot logo, commercial,
// splash (a key), autosave notice (accept), opening cutscene, main menu
// (play), world map (world 0), level map (the difficulty turned to "Rather
// Hard", level 0), the world's cutscene, the demo level played through with
// two jumps and the pause overlay opened and resumed once, its results
// (continue) and the level map again. The run leaves the save game and the
// score file; a second start from them shows the next level open.
//
// The same recording runs twice in two homes and must go the same way. The
// frames its capture events take are kept as test artefacts in
// <build>/Testing/WholeRoad ("first-capture-<n>.tga" for the first run,
// "second-capture-<n>.tga" for the second start), beside ctest's own logs.

#include <gtest/gtest.h>

#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "authoring/MenuFileWriter.h"
#include "authoring/RecordingWriter.h"
#include "authoring/ScoreFileWriter.h"
#include "engine/core/Image.h"
#include "engine/platform/LeaderboardFile.h"
#include "engine/platform/SaveFile.h"
#include "engine/platform/os/DataBuffer.h"
#include "game/save/LeaderboardTracker.h"
#include "game/save/SaveGameData.h"
#include "game/save/SaveGameImage.h"
#include "game/ui/MenuId.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/RecordedRun.h"
#include "tests/support/TempDir.h"
#include "tools/mkdata/DemoBootMenu.h"
#include "tools/mkdata/DemoHudMenus.h"
#include "tools/mkdata/DemoLevelMap.h"
#include "tools/mkdata/DemoMainMenu.h"
#include "tools/mkdata/DemoMenuParts.h"
#include "tools/mkdata/DemoPauseMenu.h"
#include "tools/mkdata/DemoResultsMenu.h"
#include "tools/mkdata/DemoSplashMenu.h"
#include "tools/mkdata/DemoWorldMap.h"

namespace {

struct StartedScreen {
    int id;
    long step;
    bool operator==(const StartedScreen& other) const { return id == other.id && step == other.step; }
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

std::string Trace(const std::vector<StartedScreen>& seen) {
    std::string text;
    for (const StartedScreen& screen : seen)
        text += std::to_string(screen.id) + "@" + std::to_string(screen.step) + " ";
    return text;
}

// Steps of the recording, each key well after its screen waits for it (the
// menus' intros take up to a second or two) and before the next key; each
// capture once its screen's intro is over.
constexpr uint32_t kBootCapture = 120;
constexpr uint32_t kSplashCapture = 650;
constexpr uint32_t kSplashKey = 700;
constexpr uint32_t kNoticeAccept = 1000;
constexpr uint32_t kMainMenuCapture = 1700;
constexpr uint32_t kMainMenuPlay = 1800;
constexpr uint32_t kWorldMapCapture = 2200;
constexpr uint32_t kWorldAccept = 2300;
constexpr uint32_t kDifficultyChange = 2600;  // Q: "Just Right" to "Rather Hard"
constexpr uint32_t kLevelMapCapture = 2700;
constexpr uint32_t kLevelAccept = 2800;
// The step the level's screen starts on after the world's cutscene. The
// level is captured once the HUD is up, then paused (Escape) and resumed
// (Escape) after the overlay's intro.
constexpr uint32_t kLevelStart = 3101;
constexpr uint32_t kLevelCapture = kLevelStart + 299;
constexpr uint32_t kPause = kLevelStart + 304;
constexpr uint32_t kPauseCapture = kPause + 55;
constexpr uint32_t kResume = kPause + 75;
// The level stands still from the pause press to the end of the overlay's
// outro (12 frames) on the step after the resume.
constexpr uint32_t kPausedSteps = kResume - kPause + 13;
// The demo level's jumps from its start, unpaused (its two obstacles; the
// end at about 500).
constexpr uint32_t kJumps[] = {338, 473};
// The results wait about 7.5 s after the end and a fade; the tally is done
// well before the continue.
constexpr uint32_t kResultsCapture = kLevelStart + kPausedSteps + 1150;
constexpr uint32_t kResultsContinue = kLevelStart + kPausedSteps + 1200;
constexpr uint32_t kQuit = kLevelStart + kPausedSteps + 1500;
// The second start stops on the level map.
constexpr uint32_t kSecondQuit = kLevelMapCapture + 50;

constexpr uint32_t kRatherHard = 2;

enum : uint32_t {
    kCaptureBoot = 1,
    kCaptureSplash,
    kCaptureMainMenu,
    kCaptureWorldMap,
    kCaptureLevelMap,
    kCaptureLevel,
    kCapturePause,
    kCaptureResults,
};

// To the level map; the rest of the road only with `play`.
std::string Recording(bool play) {
    RecordingWriter writer;
    writer.Capture(kBootCapture, kCaptureBoot);
    writer.Capture(kSplashCapture, kCaptureSplash);
    writer.Tap(kSplashKey, 'A');
    writer.Tap(kNoticeAccept, '\r');
    writer.Capture(kMainMenuCapture, kCaptureMainMenu);
    writer.Tap(kMainMenuPlay, '\r');
    writer.Capture(kWorldMapCapture, kCaptureWorldMap);
    writer.Tap(kWorldAccept, '\r');
    if (play) writer.Tap(kDifficultyChange, 'Q');
    writer.Capture(kLevelMapCapture, kCaptureLevelMap);
    if (!play) {
        writer.Quit(kSecondQuit);
        return writer.Build();
    }
    writer.Tap(kLevelAccept, '\r');
    writer.Capture(kLevelCapture, kCaptureLevel);
    writer.Tap(kPause, 27);
    writer.Capture(kPauseCapture, kCapturePause);
    writer.Tap(kResume, 27);
    for (uint32_t jump : kJumps) writer.Tap(kLevelStart + kPausedSteps + jump, ' ', 8);
    writer.Capture(kResultsCapture, kCaptureResults);
    writer.Tap(kResultsContinue, '\r');
    writer.Quit(kQuit);
    return writer.Build();
}

const std::vector<int> kRoadToTheLevelMap = {kMenuBoot,     kMenuProducts, kMenuSplash,   kMenuAutosaveNotification,
                                             kMenuCutscene, kMenuMainMenu, kMenuWorldMap, kMenuLevelMap};

std::vector<int> TheWholeRoad() {
    std::vector<int> road = kRoadToTheLevelMap;
    for (int id : {kMenuCutscene, kMenuGame, kMenuLevelResults, kMenuLevelMap}) road.push_back(id);
    return road;
}

struct Rgb {
    int r, g, b;
};

Rgb Unpack(uint32_t packed) {
    return {static_cast<int>(packed & 0xFF), static_cast<int>(packed >> 8 & 0xFF),
            static_cast<int>(packed >> 16 & 0xFF)};
}

// The colour of a demo menu's full-screen "backdrop": an image's corner
// colour or a text widget's background.
Rgb Backdrop(const MenuFileDef& menu) {
    for (const MenuWidgetDef& widget : menu.widgets)
        if (widget.name == "backdrop")
            return Unpack(widget.type == 4 ? widget.backgroundColor : widget.cornerColors[0]);
    ADD_FAILURE() << "the menu has no backdrop";
    return {-1, -1, -1};
}

bool Near(const uint8_t pixel[4], Rgb colour, int tolerance = 3) {
    return std::abs(pixel[0] - colour.r) <= tolerance && std::abs(pixel[1] - colour.g) <= tolerance &&
           std::abs(pixel[2] - colour.b) <= tolerance;
}

struct Point {
    int x, y;  // in the 640 x 360 window, from the top left
};

// A frame's pixels at the points that are not the colour, described; empty
// when all are.
std::string PointsOffColour(const Image& frame, const std::vector<Point>& points, Rgb colour) {
    std::string off;
    for (const Point& point : points) {
        uint8_t pixel[4];
        frame.GetPixel(pixel, point.x, point.y);
        if (Near(pixel, colour)) continue;
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d) is %d %d %d, not %d %d %d; ", point.x, point.y, pixel[0], pixel[1],
                      pixel[2], colour.r, colour.g, colour.b);
        off += text;
    }
    return off;
}

// A frame's pixels at the points that show one of the colours, described;
// empty when none does.
std::string PointsOfColours(const Image& frame, const std::vector<Point>& points, const std::vector<Rgb>& colours) {
    std::string found;
    for (const Point& point : points) {
        uint8_t pixel[4];
        frame.GetPixel(pixel, point.x, point.y);
        for (Rgb colour : colours) {
            if (!Near(pixel, colour, 8)) continue;
            char text[64];
            std::snprintf(text, sizeof text, "(%d, %d) is %d %d %d; ", point.x, point.y, pixel[0], pixel[1], pixel[2]);
            found += text;
            break;
        }
    }
    return found;
}

// The window's corners and the middles of its edges: the backdrop on every
// demo menu of the road.
const std::vector<Point> kMenuEdges = {{20, 20},  {620, 20},  {20, 340}, {620, 340},
                                       {320, 20}, {320, 340}, {20, 180}, {620, 180}};

// A 1280 x 720 logical rectangle's inner points, in the half-size window.
std::vector<Point> Inside(float left, float top, float width, float height) {
    const int x0 = static_cast<int>(left / 2) + 4, x1 = static_cast<int>((left + width) / 2) - 4;
    const int y0 = static_cast<int>(top / 2) + 4, y1 = static_cast<int>((top + height) / 2) - 4;
    return {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
}

std::unique_ptr<Image> Frame(const RecordedRun& run, uint32_t capture) {
    auto found = run.captures.find(capture);
    if (found == run.captures.end()) return nullptr;
    const std::string& tga = found->second;
    std::unique_ptr<Image> frame(DecodeTga(reinterpret_cast<const uint8_t*>(tga.data()), tga.size(), -1));
    if (frame != nullptr && (frame->width != 640 || frame->height != 360)) return nullptr;
    return frame;
}

// Level 1's node on world 0's unscrolled map: green while it is open.
constexpr Point kLevelOneNode = {251, 118};
const Rgb kOpenNode = {60, 200, 80};
// The panel's "Rather Hard" square.
constexpr Point kHardIndicator = {600, 348};
const Rgb kHardColour = {220, 60, 40};
constexpr Point kNormalIndicator = {580, 348};

// The pixel at a point is near the colour.
bool Shows(const Image& frame, Point point, Rgb colour) {
    uint8_t pixel[4];
    frame.GetPixel(pixel, point.x, point.y);
    return Near(pixel, colour);
}

std::string ArtefactDir() { return std::string(ZINTARO_BINARY_DIR) + "/Testing/WholeRoad"; }

void KeepCaptures(const RecordedRun& run, const std::string& prefix) {
    std::error_code error;
    std::filesystem::create_directories(ArtefactDir(), error);
    for (const auto& capture : run.captures) {
        std::ofstream out(ArtefactDir() + "/" + prefix + "-capture-" + std::to_string(capture.first) + ".tga",
                          std::ios::binary | std::ios::trunc);
        out.write(capture.second.data(), static_cast<std::streamsize>(capture.second.size()));
    }
}

// A save slot's file through the platform's container reader and the game's
// image reader; false with the reason.
bool ReadSave(const std::string& bytes, SaveGameData* data, std::string* why) {
    SaveFile file;
    if (!file.Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())) {
        *why = "the container does not parse (" + std::to_string(bytes.size()) + " bytes)";
        return false;
    }
    if (file.mainData->used != kSaveGameImageSize) {
        *why = "the main data hold " + std::to_string(file.mainData->used) + " bytes";
        return false;
    }
    ReadSaveGameImage(file.mainData->data, *data);
    if (ComputeSaveGameChecksum(file.mainData->data, file.mainData->used) != data->checksum) {
        *why = "the checksum does not match";
        return false;
    }
    return true;
}

struct BoardScores {
    bool read = false;
    std::vector<uint64_t> scores;
};

// The scores of one board of the score file, as the leaderboard file reads it.
BoardScores ScoresOnBoard(const std::string& path, uint32_t board) {
    BoardScores result;
    std::unique_ptr<LeaderboardFile> file(LeaderboardFile::Open(path.c_str()));
    if (file == nullptr || !file->IsWritable()) return result;
    const LeaderboardBoardEntry entry = file->GetBoardTableEntry(board);
    const std::string bytes = ReadFileBytes(path);
    result.read = true;
    for (uint32_t i = 0; i < entry.entryCount; ++i) {
        const size_t at = entry.entriesOffset + i * kLeaderboardEntrySize + kLeaderboardNameSize;
        if (at + 8 > bytes.size()) return {};
        result.scores.push_back(ReadU32At(bytes, at) | static_cast<uint64_t>(ReadU32At(bytes, at + 4)) << 32);
    }
    return result;
}

bool Has(const std::string& log, const std::string& line) { return log.find(line) != std::string::npos; }

std::string SavePath(const TempDir& home) { return home.Join("vortel_games/zintaro/zintaro.sav"); }
std::string ScoresPath(const TempDir& home) { return home.Join("vortel_games/zintaro/scores.dat"); }

// The run ended by its own quit.
void ExpectCleanExit(const RecordedRun& run, const char* which) {
    EXPECT_TRUE(run.result.exited) << which << ": " << run.result.err;
    EXPECT_EQ(run.result.exitCode, 0) << which << ": " << run.result.err << run.log;
}

void ExpectTheWholeRoad(const RecordedRun& run) {
    const std::vector<StartedScreen> seen = StartedScreens(run.log);
    std::printf("first run: %s\n", Trace(seen).c_str());
    EXPECT_EQ(WhereTheRoadWasLeft(seen, TheWholeRoad()), "") << run.log;
    // The jumps hold only from the level's own first step.
    const long level = ScreenStartStep(run.log, kMenuGame);
    EXPECT_EQ(level, static_cast<long>(kLevelStart)) << "the level's jumps are placed for that step";
    // Played to its end: the end, its wait and the fade before the results,
    // with the paused steps on top.
    const long results = ScreenStartStep(run.log, kMenuLevelResults);
    EXPECT_GT(results - level, static_cast<long>(500 + 450 + 32 + kPausedSteps)) << run.log;
    EXPECT_LT(results, static_cast<long>(kResultsCapture)) << run.log;
}

void ExpectEachCapturedFrameShowsItsScreen(const RecordedRun& run) {
    struct MenuFrame {
        uint32_t capture;
        const char* screen;
        Rgb backdrop;
    };
    const MenuFrame menus[] = {
        {kCaptureBoot, "boot logo",
         Unpack(Rgba(kDemoBootBackdrop[0], kDemoBootBackdrop[1], kDemoBootBackdrop[2], 255))},
        {kCaptureSplash, "splash", Backdrop(SplashMenu())},
        {kCaptureMainMenu, "main menu", Backdrop(MainMenuAltMenu())},
        {kCaptureWorldMap, "world map", Backdrop(DemoWorldMapMenu())},
        {kCaptureResults, "results", Backdrop(DemoResultsMenu())},
    };
    for (const MenuFrame& menu : menus) {
        std::unique_ptr<Image> frame = Frame(run, menu.capture);
        ASSERT_NE(frame, nullptr) << "no 640 x 360 capture " << menu.capture << " of the " << menu.screen << "\n"
                                  << run.log;
        EXPECT_EQ(PointsOffColour(*frame, kMenuEdges, menu.backdrop), "") << "the " << menu.screen;
    }

    // The level map: world 0's picture, unscrolled (a screen row y shows the
    // picture's row 359 - y / 4 of the 1440 map), and the chosen difficulty.
    std::unique_ptr<Image> map = Frame(run, kCaptureLevelMap);
    ASSERT_NE(map, nullptr) << run.log;
    for (const Point& point : std::vector<Point>{{20, 20}, {320, 100}, {600, 200}, {20, 300}}) {
        const int row = 359 - (2 * point.y + 1) / 4;
        EXPECT_EQ(PointsOffColour(*map, {point}, Unpack(DemoLevelMapColor(0, row))), "") << "the level map's picture";
    }
    EXPECT_TRUE(Shows(*map, kHardIndicator, kHardColour)) << "\"Rather Hard\" is not lit";
    EXPECT_FALSE(Shows(*map, kNormalIndicator, {230, 200, 60})) << "\"Just Right\" is still lit";
    EXPECT_FALSE(Shows(*map, kLevelOneNode, kOpenNode)) << "level 1 is open before level 0 was played";

    // In the level: the HUD's score panel over the level's scene, which is
    // neither the clear colour nor a menu's backdrop anywhere in the view.
    std::unique_ptr<Image> level = Frame(run, kCaptureLevel);
    ASSERT_NE(level, nullptr) << run.log;
    EXPECT_EQ(PointsOffColour(
                  *level, Inside(kDemoScorePanelLeft, kDemoScorePanelTop, kDemoScorePanelWidth, kDemoScorePanelHeight),
                  Unpack(kDemoScorePanelColor)),
              "")
        << "the HUD's score panel";
    std::vector<Rgb> notTheScene = {{0, 0, 0}, Unpack(kDemoPausePanelColor)};
    for (const MenuFrame& menu : menus) notTheScene.push_back(menu.backdrop);
    // Points of the view away from the HUD's panels and counters.
    std::vector<Point> view;
    for (int y = 90; y <= 270; y += 60)
        for (int x = 80; x <= 560; x += 80) view.push_back({x, y});
    EXPECT_EQ(PointsOfColours(*level, view, notTheScene), "") << "the level's scene";

    // The pause overlay's panel, at its empty left margin.
    std::unique_ptr<Image> pause = Frame(run, kCapturePause);
    ASSERT_NE(pause, nullptr) << run.log;
    EXPECT_EQ(PointsOffColour(
                  *pause, Inside(kDemoPausePanelLeft, kDemoPausePanelTop, kDemoPauseMarginWidth, kDemoPausePanelHeight),
                  Unpack(kDemoPausePanelColor)),
              "")
        << "the pause overlay";
    // Beside it the paused level stays in view.
    EXPECT_EQ(PointsOfColours(*pause, {{80, 180}, {560, 180}}, notTheScene), "") << "the level behind the overlay";
}

// The first run's save and score files, as it left them.
void ExpectTheSaveHoldsTheLevelAtTheChosenDifficulty(const std::string& saveBytes, const std::string& scoresBytes,
                                                     const TempDir& scratch) {
    SaveGameData save;
    std::string why;
    ASSERT_TRUE(ReadSave(saveBytes, &save, &why)) << why;

    EXPECT_EQ(save.difficulty, kRatherHard);
    const SaveLevelRecord& level = save.worlds[0].levels[0];
    for (uint32_t d = 0; d < 3; ++d)
        EXPECT_EQ(level.results[d].completed, d == kRatherHard ? 1 : 0) << "difficulty " << d;
    const SaveLevelResult& result = level.results[kRatherHard];
    const GameStatistics& run = save.statistics;
    // The one completed run's totals are the level's bests.
    EXPECT_GT(result.bestScore, 0u);
    EXPECT_EQ(result.bestScore, run.scoreSum);
    EXPECT_EQ(result.completionCount, 1u);
    EXPECT_GT(result.bestGold, 0);
    EXPECT_EQ(result.bestGold, run.goldCollected);
    uint32_t collected = 0;
    for (uint32_t bits : result.goldBits) collected += static_cast<uint32_t>(std::bitset<32>(bits).count());
    EXPECT_EQ(collected, result.bestGold) << "the gold pieces marked collected";
    // Both obstacles jumped, nothing bonked.
    EXPECT_EQ(run.obstaclesJumpedOver, 2u);
    EXPECT_EQ(result.hits, 0u);
    // The end beat opens the next level.
    EXPECT_NE(save.worlds[0].levels[1].unlocked, 0);

    const std::string scores = scratch.Join("first-scores.dat");
    std::ofstream(scores, std::ios::binary) << scoresBytes;
    const BoardScores board = ScoresOnBoard(scores, kFirstLevelBoard);
    ASSERT_TRUE(board.read) << "scores.dat does not read back";
    EXPECT_EQ(board.scores, std::vector<uint64_t>{result.bestScore}) << "level 0's board";
}

void ExpectASecondStartLoadsTheSaveAndShowsTheNextLevelOpen(const RecordedRun& run) {
    EXPECT_TRUE(Has(run.log, "ReadSaveGameData: ")) << run.log;
    EXPECT_FALSE(Has(run.log, "save: creating save game data")) << run.log;
    EXPECT_FALSE(Has(run.log, "save: kept a copy")) << "the save was refused\n" << run.log;
    EXPECT_EQ(WhereTheRoadWasLeft(StartedScreens(run.log), kRoadToTheLevelMap), "") << run.log;
    std::unique_ptr<Image> map = Frame(run, kCaptureLevelMap);
    ASSERT_NE(map, nullptr) << run.log;
    EXPECT_TRUE(Shows(*map, kLevelOneNode, kOpenNode)) << "level 1 is not open";
    EXPECT_TRUE(Shows(*map, kHardIndicator, kHardColour)) << "the difficulty was not kept";
}

void ExpectTwoRunsGoTheSameWay(const RecordedRun& first, const std::string& firstSave, const RecordedRun& twin,
                               const std::string& twinSave) {
    EXPECT_EQ(Trace(StartedScreens(twin.log)), Trace(StartedScreens(first.log)));
    EXPECT_FALSE(firstSave.empty());
    EXPECT_TRUE(twinSave == firstSave) << "the save images differ";
    ASSERT_EQ(twin.captures.size(), first.captures.size());
    for (const auto& capture : first.captures) {
        auto other = twin.captures.find(capture.first);
        ASSERT_NE(other, twin.captures.end()) << "capture " << capture.first;
        EXPECT_TRUE(other->second == capture.second) << "capture " << capture.first << " differs";
    }
}

}  // namespace

// Three runs: the first in one home, the same recording again in another,
// and a second start in the first home.
TEST(WholeRoad, OneRecordingRunsFromTheBootLogoThroughTheDemoLevelBackToTheLevelMap) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the whole road's runs of the program take minutes under AddressSanitizer";
#endif
    TempDir home;
    TempDir twinHome;
    const RecordedRun first = RunRecordingIn(home.Path(), Recording(true), 540);
    KeepCaptures(first, "first");
    const std::string firstSave = ReadFileBytes(SavePath(home));
    const std::string firstScores = ReadFileBytes(ScoresPath(home));
    ExpectCleanExit(first, "the first run");
    {
        SCOPED_TRACE("the first run");
        ExpectTheWholeRoad(first);
        ExpectEachCapturedFrameShowsItsScreen(first);
        ExpectTheSaveHoldsTheLevelAtTheChosenDifficulty(firstSave, firstScores, twinHome);
    }

    const RecordedRun twin = RunRecordingIn(twinHome.Path(), Recording(true), 540);
    ExpectCleanExit(twin, "the run in another home");
    ExpectTwoRunsGoTheSameWay(first, firstSave, twin, ReadFileBytes(SavePath(twinHome)));

    const RecordedRun second = RunRecordingIn(home.Path(), Recording(false), 540);
    KeepCaptures(second, "second");
    ExpectCleanExit(second, "the second start");
    ExpectASecondStartLoadsTheSaveAndShowsTheNextLevelOpen(second);
}

// A road that ends early or takes another screen is named by the step and
// the screen, from the logged screen ids.
TEST(WholeRoadLeft, NamesTheStepAndTheScreen) {
    const std::vector<int> road = {kMenuBoot, kMenuProducts, kMenuSplash};
    EXPECT_EQ(WhereTheRoadWasLeft({{0, 0}, {1, 242}, {2, 484}}, road), "");
    EXPECT_EQ(WhereTheRoadWasLeft({{0, 0}, {1, 242}}, road), "the road ended after step 242: screen 2 never started");
    EXPECT_EQ(WhereTheRoadWasLeft({{0, 0}, {3, 242}, {2, 484}}, road),
              "at step 242 screen 3 started where screen 1 was due");
    EXPECT_EQ(WhereTheRoadWasLeft({{0, 0}, {1, 242}, {2, 484}, {20, 733}}, road),
              "at step 733 screen 20 started after the road's end");
}
