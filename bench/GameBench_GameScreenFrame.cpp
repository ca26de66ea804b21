// One drawn frame of the in-game screen on the demo level that mkdata
// writes (world 0, level 0), in the started game as the program runs it:
// one player, the HUD over the view and a text and an image popup of the
// player, drawn as the main loop draws (the shadow pass into the shadow
// targets, the player's view into the back buffer, the overlay), then the
// device flush and glFinish, in a 1280 x 720 window. Before the timed
// frames, frames are drawn until 300 in a row allocated nothing (3,000 at
// most). The level's steps run between the frames and are not timed; the
// level is entered again whenever it has ended. Its limit is the 60 Hz frame budget
// (16.7 ms). Counters: the frame's time and its share of that budget; the
// engine's allocations and the main thread's heap calls, the most of any
// timed frame, and the number of timed frames that allocated at all. Both
// counts include the GL driver's: llvmpipe compiles a shader variant the
// first time it is drawn with, through the program's operator new. A timed
// frame that allocates fails the benchmark.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/support/BenchDir.h"
#include "bench/support/DrawFrame.h"
#include "bench/support/HeapCalls.h"
#include "bench/support/PairedTiming.h"
#include "engine/audio/AudioTestView.h"
#include "engine/core/Str.h"
#include "engine/math/Vector4.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UserDirectories.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Memory.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/FrameUpdate.h"
#include "game/app/GameInit.h"
#include "game/app/LoadingOverlay.h"
#include "game/app/MainLoop.h"
#include "game/app/MenuManager.h"
#include "game/tuning/GameOptions.h"
#include "game/ui/FrameTicks.h"
#include "game/ui/LoadingScreen.h"
#include "game/zavuzi/PlayerPopups.h"
#include "game/zavuzi/PlayersManager.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameBudgetSeconds = 1.0 / 60.0;
constexpr int kCleanWarmUpFrames = 300;
constexpr int kMostWarmUpFrames = 3000;
constexpr int64_t kStepMicroseconds = 16667;

int64_t g_now = 0;
int64_t BenchTicks() { return g_now; }

// The log goes to stderr, away from the benchmark table.
void StderrSink(int, const char* text) { std::fprintf(stderr, "%s\n", text); }

class BenchCanvas : public FrameCanvas {
public:
    explicit BenchCanvas(SDLRenderDevice& device) : m_device(device) {}
    void SetColorTarget(ColorRenderTexture* target) override { m_device.SetColorTarget(0, target); }
    void SetDepthTarget(DepthRenderTexture* target) override { m_device.SetDepthTarget(target); }
    int GetTargetWidth() override { return m_device.GetTargetWidth(); }
    int GetTargetHeight() override { return m_device.GetTargetHeight(); }
    void SetViewport(int x, int y, int width, int height) override { m_device.SetViewport(x, y, width, height); }
    void Clear() override { m_device.Clear(kClearColor | kClearDepth); }
    void RenderShadows() override { MenuManager::RenderShadows(); }
    bool WantsDepthOfField() override { return false; }
    void RenderScene() override { MenuManager::RenderScene(); }
    void RenderDepthToAlpha(DepthRenderTexture*) override {}
    void RenderDepthOfField(ColorRenderTexture*) override {}
    void RenderOverlay() override { MenuManager::RenderOverlay(false); }

private:
    SDLRenderDevice& m_device;
};

// The player's popups, made again once they have run out (outside the frame).
void KeepPopups(Material* image) {
    if (GetPlayerPopups(0).Num() > 0) return;
    AddPlayerPopupText(0, 2.0f, "+1,000", nullptr, Vector4(2.0f, 2.0f, 0.0f, 0.0f), 0.0f, 24.0f, 1);
    AddPlayerPopupText(0, 2.0f, nullptr, image, Vector4(0.0f, 1.0f, 0.0f, 0.0f), 0.5f, 0.5f, 1);
    AddPlayerPopupText(0, 2.0f, "Great!", nullptr, Vector4(600.0f, 200.0f, 0.0f, 0.0f), 0.0f, 32.0f, 0);
}

void BM_GameScreenFrame(benchmark::State& state) {
    const std::string data = MakeDemoDataDir();
    const std::string home = MakeBenchDir();
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_DIR", home.c_str(), 1);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no SDL video");
        return;
    }
    CreateLog(StderrSink);
    DisplayFormat format;
    format.swapInterval = 0;
    SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(kWidth, kHeight, format);
    if (device == nullptr) {
        state.SkipWithError("no window");
        return;
    }
    PlatformConfig platform;
    platform.saveFolder = "vortel_games/zintaro";
    platform.fileBufferSize = 6 * 1024 * 1024;
    InitUserDirectories(platform);
    InitFileRequests(platform);
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, data.c_str(), kPathSize);
    ResourceManager::Init(config);
    g_now = 1000000000;
    SetFrameTickSource(BenchTicks);
    InitEngineServices();
    GameOptions::Load();
    GameOptions::SetVSync(false);
    InitGame(kWidth, kHeight);

    FrameTargets targets;
    targets.backColor = device->GetDisplay()->colorBuffer;
    targets.backDepth = device->GetDisplay()->depthBuffer;
    CreateShadowTargets(targets, RenderTargetFactory());
    ActivatePlayer(0);
    LayoutPlayerViewports();
    MenuScreen* game = MenuManager::GetMenu(kMenuGame);
    MenuManager::SwitchTo(kMenuGame);
    Material* image = DefaultFlatMaterial;

    BenchCanvas canvas(*device);
    auto drawFrame = [&] {
        RenderBeginFrame();
        DrawGameFrame(canvas, targets, *GetGameViewport());
        device->Flush();
        FinishGL();
        RenderEndFrame();
    };
    // Frames until the level plays, with the loading overlay gone.
    auto playUntilTheLevelShows = [&] {
        for (int frame = 0; frame < 3000; ++frame) {
            g_now += kStepMicroseconds;
            if (UpdateGameFrame() >= 0) drawFrame();
            if (MenuManager::GetActiveMenu() == game && GetLoadingOverlay()->GetState() == kLoadingHidden) return;
        }
    };
    playUntilTheLevelShows();
    // Frames drawn until a run of them allocated nothing: llvmpipe compiles
    // a shader variant the first time a draw uses it (the runner, without
    // input, goes round the same stretch of the level again and again).
    int cleanFrames = 0;
    for (int frame = 0; frame < kMostWarmUpFrames && cleanFrames < kCleanWarmUpFrames; ++frame) {
        g_now += kStepMicroseconds;
        UpdateGameFrame();
        if (MenuManager::GetActiveMenu() != game) {
            MenuManager::SwitchTo(kMenuGame);
            playUntilTheLevelShows();
        }
        KeepPopups(image);
        const uint64_t before = GetAllocationCallCount();
        drawFrame();
        cleanFrames = GetAllocationCallCount() == before ? cleanFrames + 1 : 0;
    }

    int64_t frames = 0;
    int64_t restarts = 0;
    double seconds = 0.0;
    uint64_t mostAllocations = 0;
    uint64_t mostHeapCalls = 0;
    int64_t allocatingFrames = 0;
    for (auto _ : state) {
        g_now += kStepMicroseconds;
        UpdateGameFrame();
        // The level's end switches to the results: into the level again.
        if (MenuManager::GetActiveMenu() != game) {
            MenuManager::SwitchTo(kMenuGame);
            playUntilTheLevelShows();
            ++restarts;
        }
        KeepPopups(image);
        const uint64_t before = GetAllocationCallCount();
        const uint64_t heapBefore = GetHeapAllocationCalls() + GetHeapFreeCalls();
        const double frame = PairedTiming::Time(drawFrame);
        const uint64_t allocations = GetAllocationCallCount() - before;
        const uint64_t heapCalls = GetHeapAllocationCalls() + GetHeapFreeCalls() - heapBefore;
        if (allocations > 0) ++allocatingFrames;
        if (allocations > mostAllocations) mostAllocations = allocations;
        if (heapCalls > mostHeapCalls) mostHeapCalls = heapCalls;
        state.SetIterationTime(frame);
        seconds += frame;
        ++frames;
    }
    const double perFrame = frames > 0 ? seconds / static_cast<double>(frames) : 0.0;
    state.counters["frame_ms"] = perFrame * 1e3;
    state.counters["budget"] = perFrame / kFrameBudgetSeconds;
    state.counters["allocs_per_frame"] = static_cast<double>(mostAllocations);
    state.counters["allocating_frames"] = static_cast<double>(allocatingFrames);
    state.counters["heap_calls_per_frame"] = IsCountingHeapCalls() ? static_cast<double>(mostHeapCalls) : -1.0;
    state.counters["restarts"] = static_cast<double>(restarts);
    if (mostAllocations != 0) state.SkipWithError("a frame allocated");

    targets.backColor = nullptr;
    targets.backDepth = nullptr;
    DestroyFrameTargets(targets);
    ShutdownGame();
    ShutdownEngineServices();
    SetFrameTickSource(nullptr);
    CancelFileRequests();
    ResourceManager::Shutdown();
    device->ReleaseResources();
    delete device;
    SDL_Quit();
    // The audio layer's system goes too, for the benchmarks that start sound after this one.
    AudioTestReset();
}

}  // namespace

BENCHMARK(BM_GameScreenFrame)->Iterations(600)->UseManualTime()->Unit(benchmark::kMillisecond);
