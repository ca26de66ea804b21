#include "engine/platform/os/Display.h"
#include "engine/platform/os/SanitizerDefaults.h"
#include "game/app/RunGame.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    int exitCode = RunGame(argc > 0 ? argv[0] : nullptr);
    GetDisplay().Reset();
    return exitCode;
}
