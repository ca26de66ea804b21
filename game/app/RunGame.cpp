#include "game/app/RunGame.h"

#include <unistd.h>

#include "engine/core/Image.h"
#include "engine/core/Path.h"
#include "engine/core/Str.h"
#include "engine/platform/Events.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowIcon.h"
#include "engine/platform/debug/DebugPanel.h"
#include "engine/platform/debug/EngineDebugPages.h"
#include "engine/platform/os/Display.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/platform/os/Timer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "engine/resource/ResourceManager.h"
#include "game/app/BuildInfo.h"
#include "game/app/DataDirectory.h"
#include "game/app/FrameRules.h"
#include "game/app/GameApp.h"
#include "game/app/GameInit.h"
#include "game/tuning/GameOptions.h"

namespace {
constexpr uint32_t kFileBufferSize = 6 * 1024 * 1024;
constexpr uint32_t kResourceIdCapacity = 6144;
// The window format: 8 bits a channel with the sRGB bit, a 24-bit depth buffer.
constexpr int kWindowColorFormat = 252;
constexpr int kWindowDepthFormat = 18;
constexpr float kBlack[4] = {0.0f, 0.0f, 0.0f, 0.0f};

void SetIconFromData() {
    Path iconPath;
    iconPath.Format("%s/Zintaro.tga", ResourceManager::GetDataDir());
    Image* icon = Image::Load(iconPath.text, -1);
    if (icon == nullptr) return;
    SetWindowIcon(*icon);
    delete icon;
}

SDLRenderDevice* CreateDevice() {
    const DisplayMode& wanted = GameOptions::GetWindowSize();
    WindowSize size = ChooseWindowSize(wanted.width, wanted.height, GetDisplay().GetWidth(), GetDisplay().GetHeight());
    DisplayFormat format;
    format.colorFormat = kWindowColorFormat;
    format.depthFormat = kWindowDepthFormat;
    format.swapInterval = GameOptions::GetVSync() ? 1 : 0;
    return SDLRenderDevice::CreateWindowed(size.width, size.height, format);
}

// Until the game's screens exist a frame is the cleared back buffer.
void DrawFrame(SDLRenderDevice& device) {
    device.SetViewport(0, 0, device.GetTargetWidth(), device.GetTargetHeight());
    device.Clear(kClearColor | kClearDepth);
    // Empty unless a debug page is made active.
    DrawActiveDebugPanel();
}

void RunMainLoop(SDLRenderDevice& device) {
    while (!IsQuitRequested()) {
        PlatformUpdate();
        ResourceManager::Update();
        if (IsQuitRequested()) break;
        uint64_t drawStart = GetTicks();
        if (!RenderBeginFrame()) continue;
        DrawFrame(device);
        device.Flush();
        RenderEndFrame();
        uint32_t elapsedMs = static_cast<uint32_t>((GetTicks() - drawStart) / 1000);
        usleep(FrameSleepMicroseconds(elapsedMs));
    }
}
}  // namespace

int RunGame(const char* programPath) {
    PlatformConfig config;
    config.appListener = &GetGameApp();
    config.productName = "Zintaro";
    config.saveFolder = "vortel_games/zintaro";
    config.inputValue = 1.0f;
    config.fileBufferSize = kFileBufferSize;
    PlatformInit(config);
    LogMessage("build %d, %s %s", kBuildNumber, kBuildDate, kBuildTime);

    ResourceManagerConfig resources;
    resources.idCapacity = kResourceIdCapacity;
    FindDataDirectory(resources.resourceDir, kPathSize, programPath);
    InitDebugPanels();
    ResourceManager::Init(resources);
    // The window manager reads the icon when the window opens.
    SetIconFromData();
    GameOptions::Load();

    SDLRenderDevice* device = CreateDevice();
    // Nothing can be shown without a window; the reason is in the log.
    if (device == nullptr) FatalError("render: need a device!");
    Window window(device->GetDisplay()->surface, nullptr);
    window.SetCaption("Zintaro");
    device->SetViewport(0, 0, device->GetTargetWidth(), device->GetTargetHeight());
    PlatformUpdate();
    device->SetClearColor(kBlack);

    InitEngineServices();
    RegisterEngineDebugPages();
    InitGame(device->GetTargetWidth(), device->GetTargetHeight());
    StartGame();

    RunMainLoop(*device);

    ShutdownGame();
    ShutdownEngineServices();
    ResourceManager::Shutdown();
    ShutdownDebugPanels();
    delete device;
    int exitCode = GetExitCode();
    PlatformShutdown();
    return exitCode;
}
