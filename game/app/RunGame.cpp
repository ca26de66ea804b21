/*
 * Brings the program up layer by layer, runs the main loop, then takes the layers down and returns
 * the exit code. The platform comes first, then the resources, the options, the window, the engine
 * services and the game, because later layers use what earlier ones set up. Two adapters connect
 * this to the shared frame code: ProgramLoop answers the main loop, and DeviceCanvas passes
 * drawing to the render device and the screen stack. Both only borrow the device and, in the
 * loop's case, the frame targets, which RunGame keeps alive until the loop has ended. While a
 * recording plays, the loop also advances its clock, saves its captures and skips sleeping.
 */
#include "game/app/RunGame.h"

#include <unistd.h>

#include "engine/core/Image.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Screensaver.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowIcon.h"
#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/debug/EngineDebugPages.h"
#include "engine/platform/os/DesktopScreen.h"
#include "engine/platform/os/Display.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/BuildInfo.h"
#include "game/app/DataDirectory.h"
#include "game/app/FrameRules.h"
#include "game/app/FrameUpdate.h"
#include "game/app/GameApp.h"
#include "game/app/GameInit.h"
#include "game/app/InstallSaveGameUi.h"
#include "game/app/MainLoop.h"
#include "game/app/MenuManager.h"
#include "game/app/RecordingCapture.h"
#include "game/app/RecordingPlayback.h"
#include "game/levels/EnvironmentLibrary.h"
#include "game/levels/PostEffects.h"
#include "game/tuning/GameOptions.h"

namespace {
constexpr uint32_t kFileBufferSize = 6 * 1024 * 1024;
constexpr uint32_t kResourceIdCapacity = 6144;
// The window format: 8 bits a channel with the sRGB bit, a 24-bit depth buffer.
constexpr int kWindowColorFormat = 252;
constexpr int kWindowDepthFormat = 18;
// The window size used when a fullscreen mode was set but no device could be made for it.
constexpr int kFallbackWidth = 1280;
constexpr int kFallbackHeight = 720;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

// The "VSync" option as it was when the window opened.
bool g_vsync = true;

void SetIconFromData() {
    Path iconPath;
    iconPath.Format("%s/Zintaro.tga", ResourceManager::GetDataDir());
    // A missing icon is only logged and start-up goes on. A loaded image belongs to this function,
    // which deletes it once the icon is set.
    Image* icon = Image::Load(iconPath.text, -1);
    if (icon == nullptr) {
        LogMessage("image: failed to read window icon %s", iconPath.text);
        return;
    }
    SetWindowIcon(*icon);
    delete icon;
}

DisplayFormat WindowFormat() {
    DisplayFormat format;
    format.colorFormat = kWindowColorFormat;
    format.depthFormat = kWindowDepthFormat;
    // A swap interval of 1 waits for the display's vertical retrace, 0 does not wait.
    format.swapInterval = GameOptions::GetVSync() ? 1 : 0;
    // Remembered because the main loop is given this value, so that its pacing matches the window
    // as it was opened even if the option changes later.
    g_vsync = GameOptions::GetVSync();
    return format;
}

// Fullscreen in the listed mode closest to "Resolution"; null when no mode
// fits or the display refuses it (logged), or the device fails.
SDLRenderDevice* OpenFullscreen(bool* tried) {
    DisplayMode mode;
    Display& display = GetDisplay();
    // The mode is set only if one was found, since the second test is skipped when the first
    // fails.
    if (!display.FindClosestMode(mode, GameOptions::GetResolution()) || !display.SetMode(mode)) {
        LogMessage("failed to enter fullscreen display mode %dx%dx%d", mode.width, mode.height, mode.depth);
        return nullptr;
    }
    *tried = true;
    // By now the mode is set, so a null device with tried true means the device failed, while null
    // with tried false means the display never changed mode.
    return SDLRenderDevice::CreateFullscreen(WindowFormat());
}

SDLRenderDevice* OpenWindow() {
    SDLRenderDevice* device = nullptr;
    bool fullscreenTried = false;
    if (!GameOptions::IsWindowed()) device = OpenFullscreen(&fullscreenTried);
    // The display has already been switched, so the fixed fallback size is used here instead of
    // the window size option. Without a fullscreen attempt that got this far, the branch below
    // follows the option.
    if (device == nullptr && fullscreenTried) {
        device = SDLRenderDevice::CreateWindowed(kFallbackWidth, kFallbackHeight, WindowFormat());
    } else if (device == nullptr) {
        const DisplayMode& wanted = GameOptions::GetWindowSize();
        WindowSize size =
            ChooseWindowSize(wanted.width, wanted.height, GetDisplay().GetWidth(), GetDisplay().GetHeight());
        device = SDLRenderDevice::CreateWindowed(size.width, size.height, WindowFormat());
    }
    // Nothing can go on without a window.
    if (device == nullptr) FatalError("SDL: failed to create window: %s", GetVideoError());
    return device;
}

// The program's drawing: the render device, the screen stack's passes and
// the environment's depth-of-field passes.
class DeviceCanvas : public FrameCanvas {
public:
    // Only a reference is kept, so the device must outlive the canvas.
    explicit DeviceCanvas(SDLRenderDevice& device) : m_device(device) {}

    void SetColorTarget(ColorRenderTexture* target) override { m_device.SetColorTarget(0, target); }
    void SetDepthTarget(DepthRenderTexture* target) override { m_device.SetDepthTarget(target); }
    int GetTargetWidth() override { return m_device.GetTargetWidth(); }
    int GetTargetHeight() override { return m_device.GetTargetHeight(); }
    void SetViewport(int x, int y, int width, int height) override { m_device.SetViewport(x, y, width, height); }
    void Clear() override { m_device.Clear(kClearColor | kClearDepth); }
    void RenderShadows() override { MenuManager::RenderShadows(); }
    bool WantsDepthOfField() override { return MenuManager::WantsDepthOfField(); }
    void RenderScene() override { MenuManager::RenderScene(); }
    void RenderDepthToAlpha(DepthRenderTexture* depth) override {
        // GetTexture hands out a reference that has to be given back after the pass; without the
        // Release, each such pass would leave one more behind. The depth-of-field pass below
        // follows the same rule.
        TextureHandle* texture = depth->GetTexture();
        RenderDepthToAlphaPass(texture);
        texture->Release();
    }
    void RenderDepthOfField(ColorRenderTexture* color) override {
        TextureHandle* texture = color->GetTexture();
        RenderDepthOfFieldPass(texture);
        texture->Release();
    }
    void RenderOverlay() override { MenuManager::RenderOverlay(false); }

private:
    SDLRenderDevice& m_device;
};

class ProgramLoop : public MainLoopHost {
public:
    ProgramLoop(SDLRenderDevice& device, const FrameTargets& targets) : m_device(device), m_targets(targets) {}

    // The leading :: reaches the free function of the same name; without it the method would call
    // itself without end. The two clock queries below need it for the same reason.
    bool IsQuitRequested() override { return ::IsQuitRequested(); }
    int UpdateFrame() override {
        // The clock has to move before the update reads it: nothing else advances it during the
        // loop, so the update would otherwise see no time pass.
        if (IsRecordingPlaying()) AdvanceRecordingClock();
        return UpdateGameFrame();
    }
    int64_t MicrosecondsUntilNextStep() override { return ::MicrosecondsUntilNextStep(); }
    int64_t MicrosecondsUntilNextFrame() override { return ::MicrosecondsUntilNextFrame(); }
    bool BeginFrame() override { return RenderBeginFrame(); }
    void DrawFrame() override {
        // Made anew for each frame at little cost, as it holds nothing but the device reference.
        DeviceCanvas canvas(m_device);
        DrawGameFrame(canvas, m_targets, *GetGameViewport());
    }
    void EndFrame() override {
        // The order matters: the drawing is flushed first, then the captures read the back colour
        // buffer, and only then is the frame ended.
        m_device.Flush();
        if (IsRecordingPlaying()) SaveRecordingCaptures(*m_targets.backColor);
        RenderEndFrame();
    }
    // A recording runs on its own clock, as fast as the machine goes.
    void Sleep(uint32_t microseconds) override {
        if (!IsRecordingPlaying()) usleep(microseconds);
    }

private:
    SDLRenderDevice& m_device;
    const FrameTargets& m_targets;
};
}  // namespace

int RunGame(const char* programPath, const char* recordingPath) {
    PlatformConfig config;
    config.appListener = &GetGameApp();
    config.productName = "Zintaro";
    config.saveFolder = "vortel_games/zintaro";
    config.inputValue = 1.0f;
    config.fileBufferSize = kFileBufferSize;
    PlatformInit(config);
    LogMessage("build %d, %s %s", kBuildNumber, kBuildDate, kBuildTime);
    // Comes before the first SampleFrameClock below, so that the frame clock starts on the test
    // clock and not on the platform's.
    if (recordingPath != nullptr) StartRecordingPlayback(recordingPath);

    ResourceManagerConfig resources;
    resources.idCapacity = kResourceIdCapacity;
    resources.packageListener = &GetGameApp();
    // Fills in the directory inside the config, so it must run before ResourceManager::Init
    // receives it; the icon path in turn needs the manager's data directory.
    FindDataDirectory(resources.resourceDir, kPathSize, programPath);
    InitDebugPanels();
    ResourceManager::Init(resources);
    InstallSaveGameUi();
    SetIconFromData();
    // Must precede OpenWindow, which reads the fullscreen, size and VSync options.
    GameOptions::Load();

    SDLRenderDevice* device = OpenWindow();
    // The window shows black at once rather than whatever lay under it
    // while the renderer and the game start.
    device->SetClearColor(kBlack);
    device->PresentClearedFrame();
    RenderDisplay* display = device->GetDisplay();
    FrameTargets targets;
    // The back buffers are the display's own; the optional shadow and depth-of-field targets are
    // added to the same struct below.
    targets.backColor = display->colorBuffer;
    targets.backDepth = display->depthBuffer;
    int width = display->width;
    int height = display->height;
    Window window(display->surface, nullptr);
    window.SetCaption("Zintaro");
    RenderTargetFactory factory;
    // Both options are read once, here; switching one on later does not create its targets in this
    // function.
    if (GameOptions::GetShadows()) CreateShadowTargets(targets, factory);
    if (GameOptions::GetDepthOfField()) CreateDepthOfFieldTargets(targets, width, height, factory);
    device->SetViewport(0, 0, width, height);
    PlatformUpdate();
    device->SetClearColor(kBlack);

    SampleFrameClock();
    InitEngineServices();
    RegisterEngineDebugPages();
    unsigned long windowId = 0;
    // Suspending needs a valid window id, so it is tried only after the query succeeds. The result
    // is kept so that shutdown resumes the screensaver only if it was really suspended.
    bool screensaverSuspended = QueryX11WindowId(&windowId) && SuspendScreensaver(windowId) == 0;
    InitGame(width, height);
    // The window and frame targets already exist at this point, so a recorded setting can no
    // longer change how they were made.
    ApplyRecordingSettings();
    StartGame();
    // Sampled again so that the time spent on starting the game is not taken for the first
    // frame's.
    SampleFrameClock();

    ProgramLoop loop(*device, targets);
    RunMainLoop(loop, g_vsync);

    // A load still in flight holds a reference on its resource until its data
    // are in; a quit during loading would leave those resources behind.
    ResourceManager::WaitForAll();
    ShutdownGame();
    if (screensaverSuspended) ResumeScreensaver(windowId);
    ShutdownEngineServices();
    // Render targets are GL objects and need the device's context, so they go before the device is
    // deleted.
    DestroyFrameTargets(targets);
    ResourceManager::Shutdown();
    ShutdownDebugPanels();
    delete device;
    int exitCode = GetExitCode();
    // The test clock stays in until the game and engine are down, so their shutdown still runs on
    // it.
    StopRecordingPlayback();
    PlatformShutdown();
    return exitCode;
}
