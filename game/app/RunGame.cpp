#include "game/app/RunGame.h"

#include <unistd.h>

#include "engine/platform/Events.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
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

    while (!IsQuitRequested()) {
        PlatformUpdate();
        usleep(kIdleMicroseconds);
    }

    PlatformShutdown();
    return GetExitCode();
}
