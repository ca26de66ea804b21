#include "game/app/RunGame.h"

#include <unistd.h>

#include "engine/platform/Events.h"
#include "engine/platform/FatalError.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Window.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/SDLRenderDevice.h"
#include "game/app/BuildInfo.h"

namespace {
// Every quit, from the window or a signal, is an ordinary quit with code 0.
class GameApp : public AppEventListener {
public:
    void OnQuitRequest() override { RequestQuit(0); }
};

GameApp g_gameApp;
constexpr uint32_t kFileBufferSize = 6 * 1024 * 1024;
constexpr useconds_t kIdleMicroseconds = 2000;
// The logical screen; the window keeps its 16:9 shape.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr float kBackground[4] = {0.05f, 0.05f, 0.1f, 1.0f};
}  // namespace

int RunGame(const char*) {
    PlatformConfig config;
    config.appListener = &g_gameApp;
    config.productName = "Zintaro";
    config.saveFolder = "vortel_games/zintaro";
    config.inputValue = 1.0f;
    config.fileBufferSize = kFileBufferSize;
    PlatformInit(config);
    LogMessage("build %d, %s %s", kBuildNumber, kBuildDate, kBuildTime);

    SDLRenderDevice* device = SDLRenderDevice::CreateWindowed(kWindowWidth, kWindowHeight, DisplayFormat());
    // Nothing can be shown without a window; the reason is in the log.
    if (device == nullptr) FatalError("render: need a device!");
    Window window(device->GetDisplay()->surface, nullptr);
    window.SetCaption("Zintaro");

    // Until the game's screens exist: an empty frame each turn.
    while (!IsQuitRequested()) {
        PlatformUpdate();
        if (IsQuitRequested()) break;
        device->BeginFrame();
        device->SetViewport(0, 0, device->GetTargetWidth(), device->GetTargetHeight());
        device->SetClearColor(kBackground);
        device->Clear(kClearColor | kClearDepth);
        device->Flush();
        device->EndFrame();
        usleep(kIdleMicroseconds);
    }

    delete device;
    PlatformShutdown();
    return GetExitCode();
}
