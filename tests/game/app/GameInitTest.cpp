// The game's start-up and shutdown on the demo data: the modules in their
// order, what start-up leaves behind, and the first screen asked for.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MenuManager.h"
#include "game/app/MenuManager_local.h"
#include "game/levels/CallTrace.h"
#include "game/levels/GameViewport.h"
#include "game/sound/SoundManager.h"
#include "game/tuning/GameOptions.h"
#include "game/tuning/TuningValues.h"
#include "game/zavuzi/clock/BeatClock.h"
#include "game/zavuzi/clock/GameBeatClock.h"
#include "tests/support/RenderTestRenderer.h"

namespace {
// Runs start-up and shutdown once in a child process with GL and checks the order of the traced
// module calls, the state left behind and the order of the log lines. The child gathers call names
// in g_calls and prints them as one line per phase; the parent finds each line by its word and
// compares the whole list. Engine services start before the game and stop after it, with the
// resource manager up around both. GL_CHECK makes the checks inside the child, the gtest macros
// those in the parent.
std::string g_calls;
void RecordCall(const char* call) { g_calls += std::string(call) + " "; }

// The calls the child printed after the word, in order.
std::vector<std::string> CallsAfter(const std::string& out, const std::string& word) {
    // Takes the first match in the output. "shutdown: " also occurs inside "engine shutdown: ", so
    // this works only because the plain shutdown line is printed first.
    size_t start = out.find(word + ": ");
    // A phase that was never printed gives an empty list, so the comparison in the test fails and
    // shows what was expected.
    if (start == std::string::npos) return {};
    // Cuts from behind the word and its ": " to the line end. For "init: A B \n" at position 0 the
    // line end is at 10, so the length is 10 - 0 - 4 - 2 = 4, which leaves "A B "; the stream then
    // drops the last space.
    std::istringstream line(out.substr(start + word.size() + 2, out.find('\n', start) - start - word.size() - 2));
    std::vector<std::string> calls;
    for (std::string call; line >> call;) calls.push_back(call);
    return calls;
}

void PrintCalls(const char* word) {
    std::printf("%s: %s\n", word, g_calls.c_str());
    // Emptied so that the next phase prints its own calls only.
    g_calls.clear();
}

// The per-user directories below dir, the resource manager on the demo data.
void StartPlatformParts(const std::string& dir) {
    // The 1 overwrites a value inherited from the user's environment, which could lead the run out
    // of dir.
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    setenv("XDG_CONFIG_DIR", dir.c_str(), 1);
    PlatformConfig platform;
    platform.saveFolder = "vortel_games/zintaro";
    InitUserDirectories(platform);
    InitFileRequests(platform);
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, (dir + "/data").c_str(), kPathSize);
    ResourceManager::Init(config);
}
}  // namespace

TEST(GameInit, ModulesStartAndStopInTheirOrder) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir dir;
    // Must be the same path as the resourceDir that StartPlatformParts sets, and be filled before
    // the child starts reading it.
    ASSERT_TRUE(WriteDemoData(dir.Join("data")));
    ChildResult r = RunWithGL([&] {
        StartPlatformParts(dir.Path());
        // Set after the platform parts, so the first list holds only what InitEngineServices
        // calls.
        SetCallTrace(RecordCall);
        InitEngineServices();
        PrintCalls("engine");
        // Leaves no entry in the trace: the init list below begins with InitGameFonts, and its
        // GameOptions::Load entry comes from within InitGame.
        GameOptions::Load();
        InitGame(2560, 1080);
        PrintCalls("init");

        BeatClock* game = GetGameBeatClock();
        GL_CHECK(game != nullptr && !game->IsRunning());
        // 0.375 s per beat is 60 / 0.375 = 160 beats per minute, the tempo the front-end clock is
        // checked for below. The game clock has it already but stands still, while the front-end
        // clock runs.
        GL_CHECK(game != nullptr && game->GetSecondsPerBeat() == 0.375f && game->GetBeatsPerBar() == 4.0f);
        BeatClock* frontEnd = MenuManager::GetFrontEndBeatClock();
        GL_CHECK(frontEnd != nullptr && frontEnd->IsRunning() && frontEnd->GetBpm() == 160.0f);
        GL_CHECK(GetLoadingOverlay() != nullptr);
        const GameViewport* viewport = GetGameViewport();
        // The window is wider than 16:9, so the height sets the size: 1080 * 16 / 9 = 1920 wide,
        // and (2560 - 1920) / 2 = 320 is left free on each side.
        GL_CHECK(viewport->x == 320.0f && viewport->y == 0.0f && viewport->width == 1920.0f &&
                 viewport->height == 1080.0f);
        SoundManager* sound = SoundManager::Instance();
        GL_CHECK(sound != nullptr);
        GL_CHECK(sound->GetMusicVolume().current == GameOptions::GetMusicVolume());
        GL_CHECK(sound->GetSfxVolume().to == GameOptions::GetSfxVolume());

        // An options change fades the volume over one beat of the game clock.
        GameOptions::SetMusicVolume(0.25f);
        // The new volume becomes the fade's target at once; the duration is the game clock's beat
        // length checked above.
        GL_CHECK(sound->GetMusicVolume().to == 0.25f && sound->GetMusicVolume().duration == 0.375f);

        MenuManager::State& state = MenuManager::GetState();
        // Only files a request for the first screen. No frame runs in this test, so the request
        // stays in the state and can be read.
        StartGame();
        GL_CHECK(IsGameStarted());
        GL_CHECK(state.requestOp == MenuManager::kRequestSwitch && state.requestTarget == MenuManager::GetMenu(0));
        // With this set, the second call replaces the request still waiting: its target is menu 7
        // where it was menu 0.
        Tuning::DebugSkipMenu = true;
        StartGame();
        GL_CHECK(state.requestTarget == MenuManager::GetMenu(7));
        // Drops whatever was traced since the init list, so the shutdown list starts with
        // ShutdownGame's own calls.
        g_calls.clear();

        ShutdownGame();
        PrintCalls("shutdown");
        GL_CHECK(SoundManager::Instance() == nullptr);
        GL_CHECK(MenuManager::GetFrontEndBeatClock() == nullptr);
        // The game clock outlives the game.
        GL_CHECK(GetGameBeatClock() == game);
        // Taken down from the outside in: the game has gone first, the engine services follow, and
        // the file requests and resource manager from StartPlatformParts come last, after the
        // trace is off.
        ShutdownEngineServices();
        PrintCalls("engine shutdown");
        SetCallTrace(nullptr);
        CancelFileRequests();
        ResourceManager::Shutdown();
    });
    ExpectCleanGLRun(r);
    EXPECT_EQ(CallsAfter(r.out, "engine"),
              (std::vector<std::string>{"RenderInit", "PlatformServices::Init", "RegisterEngineResourceTypes",
                                        "InitMenuSystem", "RegisterCustomWidget", "RenderFramePool::Create"}));
    // The whole list is compared, so a traced step that is added, dropped or moved in InitGame has
    // to be changed here too.
    EXPECT_EQ(CallsAfter(r.out, "init"), (std::vector<std::string>{"InitGameFonts",
                                                                   "CreateLoadingOverlay",
                                                                   "SeedRandom",
                                                                   "CreateGameBeatClock",
                                                                   "RegisterGameResourceTypes",
                                                                   "InitEnvironmentLibrary",
                                                                   "SoundManager::Create",
                                                                   "LoadLitShaders",
                                                                   "PreloadScreens",
                                                                   "GameOptions::Load",
                                                                   "InitPlayerInput",
                                                                   "LoadPopupMenus",
                                                                   "SaveGame::Init",
                                                                   "RegisterBeatLibraryResourceType",
                                                                   "CreateCameras",
                                                                   "InitEffectPools",
                                                                   "CreateWorlds",
                                                                   "MenuManager::Init",
                                                                   "CreatePlayerModes",
                                                                   "Hud::Init",
                                                                   "CreateRunRecords",
                                                                   "CreateBeatManagers",
                                                                   "InitPlayers",
                                                                   "CreateLeaderboardTracker"}));
    // Not the start list reversed: the lit shaders, loaded in the middle of start-up, are released
    // second. The fonts do come first and go last, and the wait for the save write stands before
    // SaveGame::Shutdown.
    EXPECT_EQ(CallsAfter(r.out, "shutdown"), (std::vector<std::string>{"StopMenuMusic",
                                                                       "ReleaseLitShaders",
                                                                       "DestroyLeaderboardTracker",
                                                                       "GameOptions::Shutdown",
                                                                       "ShutdownEffectPools",
                                                                       "MenuManager::Shutdown",
                                                                       "ShutdownPlayers",
                                                                       "DestroyBeatManagers",
                                                                       "DestroyPlayerModes",
                                                                       "DestroyRunRecords",
                                                                       "DestroyWorlds",
                                                                       "DestroyCameras",
                                                                       "UnregisterBeatLibraryResourceType",
                                                                       "ShutdownPlayerInput",
                                                                       "ShutdownEnvironmentLibrary",
                                                                       "ReleaseGameResources",
                                                                       "SoundManager::Destroy",
                                                                       "WaitForSaveWrite",
                                                                       "FreePopupMenus",
                                                                       "SaveGame::Shutdown",
                                                                       "ShutdownGameFonts"}));
    // The frame pool breaks the reverse order: created last, it is destroyed next to last, and
    // only the renderer outlives it.
    EXPECT_EQ(CallsAfter(r.out, "engine shutdown"),
              (std::vector<std::string>{"ShutdownMenuSystem", "UnregisterEngineResourceTypes",
                                        "PlatformServices::Shutdown", "RenderFramePool::Destroy", "RenderShutdown"}));
    size_t started = r.out.find("starting game initialization\n");
    size_t renderer = r.out.find("finished initializing renderer\n");
    size_t finished = r.out.find("finished initializing game\n");
    // A missing line has the position npos, the largest value, so a missing renderer or start line
    // fails one of these two checks. A missing finish line passes them but fails the search below,
    // which then starts at npos and finds nothing.
    EXPECT_LT(renderer, started) << r.out;
    EXPECT_LT(started, finished) << r.out;
    // The line end in the text keeps it from matching "starting game initialization".
    EXPECT_NE(r.out.find("starting game\n", finished), std::string::npos) << r.out;
}
