// Start-up on the demo data: PlatformInit, the 1280 x 720 window with its GL
// device, the resource manager and RenderInit, in wall time. Its limit: SDL's
// video start and a bare 1280 x 720 GL window, which the engine cannot do
// without. The platform starts once per process, so every round runs in fresh
// children; the parent never opens SDL or GL. The counters split the engine's
// time into its three steps.
//
// BM_StartupToFirstSwap runs the game itself, zintaro on the demo data as a
// first start (a fresh home: no options, no save), from the exec to its
// first buffer swap on screen, against a bare SDL and GL program that opens
// a window of the same size and swaps one cleared frame. A shim loaded into
// both (LD_PRELOAD) reports the time of the first swap and ends the program.

#include <GL/gl.h>
#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <time.h>
#include <vector>

#include "bench/firstswap/FirstSwapReport.h"
#include "bench/support/BenchDir.h"
#include "bench/support/BenchRenderer.h"
#include "bench/support/PairedTiming.h"
#include "engine/core/Str.h"
#include "engine/platform/Events.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"

namespace {

struct StartupTimes {
    double platform;
    double window;
    double render;
};

// Writes times to out and ends the child; its teardown is not start-up.
[[noreturn]] void Report(int out, const StartupTimes& times) {
    if (write(out, &times, sizeof times) != static_cast<ssize_t>(sizeof times)) _exit(4);
    _exit(0);
}

void QuietChild() {
    // The platform's log goes to stdout; keep it out of the benchmark table.
    int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
}

// The limit: SDL video and a GL window, nothing of the engine.
[[noreturn]] void StartBareInChild(int out) {
    QuietChild();
    StartupTimes times{};
    times.window = PairedTiming::Time([] {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) _exit(3);
        if (SDL_SetVideoMode(kBenchWidth, kBenchHeight, 0, SDL_OPENGL) == nullptr) _exit(3);
        glClear(GL_COLOR_BUFFER_BIT);
        glFinish();
    });
    Report(out, times);
}

class QuietApp : public AppEventListener {};

[[noreturn]] void StartEngineInChild(const std::string& dataDir, int out) {
    QuietChild();
    StartupTimes times{};
    static QuietApp app;
    static std::string shaderDir = dataDir + "/Shaders";
    SDLRenderDevice* device = nullptr;
    times.platform = PairedTiming::Time([&] {
        PlatformConfig config;
        config.appListener = &app;
        config.fileBufferSize = 6 * 1024 * 1024;
        PlatformInit(config);
    });
    times.window = PairedTiming::Time([&] {
        DisplayFormat format;
        format.swapInterval = 0;
        device = SDLRenderDevice::CreateWindowed(kBenchWidth, kBenchHeight, format);
    });
    if (device == nullptr) _exit(3);
    times.render = PairedTiming::Time([&] {
        ResourceManagerConfig config;
        StrCopyOrDie(config.resourceDir, dataDir.c_str(), kPathSize);
        ResourceManager::Init(config);
        RenderSettings settings;
        settings.shaderDirectory = shaderDir.c_str();
        settings.nullTexture = "Textures/null.qztex";
        settings.invalidTexture = "Textures/invalid.qztex";
        RenderInit(settings);
    });
    Report(out, times);
}

bool RunChild(const std::string* dataDir, StartupTimes& times) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return false;
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        if (dataDir != nullptr) StartEngineInChild(*dataDir, pipeEnds[1]);
        StartBareInChild(pipeEnds[1]);
    }
    close(pipeEnds[1]);
    bool ok = read(pipeEnds[0], &times, sizeof times) == static_cast<ssize_t>(sizeof times);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_Startup(benchmark::State& state) {
    const std::string dataDir = MakeDemoDataDir();
    StartupTimes total{};
    double bareTotal = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        StartupTimes times{};
        StartupTimes bare{};
        if (!RunChild(&dataDir, times) || !RunChild(nullptr, bare)) {
            state.SkipWithError("start-up failed in the child (no display?)");
            break;
        }
        const double engine = times.platform + times.window + times.render;
        state.SetIterationTime(engine);
        total.platform += times.platform;
        total.window += times.window;
        total.render += times.render;
        bareTotal += bare.window;
        ++rounds;
    }
    if (rounds == 0) return;
    const double engineTotal = total.platform + total.window + total.render;
    state.counters["engine_ms"] = engineTotal / static_cast<double>(rounds) * 1e3;
    state.counters["limit_ms"] = bareTotal / static_cast<double>(rounds) * 1e3;
    state.counters["ratio"] = engineTotal / bareTotal;
    state.counters["platform_ms"] = total.platform / static_cast<double>(rounds) * 1e3;
    state.counters["window_ms"] = total.window / static_cast<double>(rounds) * 1e3;
    state.counters["render_ms"] = total.render / static_cast<double>(rounds) * 1e3;
}

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Seconds from the exec of args (in dir, with home as its home) to its first
// swap; the shim's report in *report. Negative when it never swapped.
double RunToFirstSwap(const std::vector<std::string>& args, const std::string& dir, const std::string& home,
                      FirstSwapReport* report) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return -1.0;
    const double start = MonotonicSeconds();
    pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(7);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        setenv("LD_PRELOAD", ZINTARO_FIRST_SWAP_LIB, 1);
        setenv("ZINTARO_FIRST_SWAP_FD", std::to_string(pipeEnds[1]).c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(8);
    }
    close(pipeEnds[1]);
    const bool ok = read(pipeEnds[0], report, sizeof *report) == static_cast<ssize_t>(sizeof *report);
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return ok ? report->seconds - start : -1.0;
}

void BM_StartupToFirstSwap(benchmark::State& state) {
    const std::string dataDir = MakeDemoDataDir();
    const std::string home = MakeBenchDir();
    const std::vector<std::string> game = {ZINTARO_GAME_EXE};
    double gameTotal = 0;
    double bareTotal = 0;
    int64_t rounds = 0;
    for (auto _ : state) {
        FirstSwapReport shown{};
        const double engine = RunToFirstSwap(game, dataDir, home, &shown);
        FirstSwapReport bareShown{};
        const double bare =
            RunToFirstSwap({ZINTARO_BARE_WINDOW_EXE, std::to_string(shown.width), std::to_string(shown.height)},
                           dataDir, home, &bareShown);
        if (engine < 0.0 || bare < 0.0 || bareShown.width != shown.width || bareShown.height != shown.height) {
            state.SkipWithError("no first swap (no display?)");
            break;
        }
        state.SetIterationTime(engine);
        gameTotal += engine;
        bareTotal += bare;
        ++rounds;
        state.counters["width"] = shown.width;
        state.counters["height"] = shown.height;
    }
    if (rounds == 0) return;
    state.counters["engine_ms"] = gameTotal / static_cast<double>(rounds) * 1e3;
    state.counters["limit_ms"] = bareTotal / static_cast<double>(rounds) * 1e3;
    state.counters["ratio"] = gameTotal / bareTotal;
}

}  // namespace

BENCHMARK(BM_StartupToFirstSwap)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Startup)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
