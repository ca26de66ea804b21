/*
 * Reads the command line, runs the game, and resets the display after shutdown before returning
 * the exit code.
 */
#include <cstdio>
#include <cstring>

#include "engine/platform/os/Display.h"
#include "engine/platform/os/SanitizerDefaults.h"
#include "game/app/RunGame.h"

ZINTARO_SANITIZER_DEFAULTS

int main(int argc, char** argv) {
    const char* recording = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--play-recording") != 0) continue;
        if (i + 1 >= argc) {
            std::fprintf(stderr, "usage: %s [--play-recording FILE]\n", argv[0]);
            return 2;
        }
        // Steps past the file name; if the option is repeated, the last file wins.
        recording = argv[++i];
    }
    int exitCode = RunGame(argc > 0 ? argv[0] : nullptr, recording);
    GetDisplay().Reset();
    return exitCode;
}
