#include "game/app/RunGame.h"
#include "engine/platform/PlatformHooks.h"
#include "engine/platform/SanitizerDefaults.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    int exitCode = RunGame(argc > 0 ? argv[0] : nullptr);
    ResetDisplayModeFlag();
    return exitCode;
}
