#include "engine/platform/Display.h"
#include "engine/platform/SanitizerDefaults.h"
#include "game/app/RunGame.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    int exitCode = RunGame(argc > 0 ? argv[0] : nullptr);
    GetDisplay().Reset();
    return exitCode;
}
