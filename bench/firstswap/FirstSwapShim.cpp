// Loaded with LD_PRELOAD into a program under the start-up benchmark: the
// program's first buffer swap is passed on to SDL, then the monotonic time
// after it and the window's size are written to the descriptor that
// ZINTARO_FIRST_SWAP_FD names, and the program ends there.

#include <SDL.h>
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "bench/firstswap/FirstSwapReport.h"

extern "C" void SDL_GL_SwapBuffers() {  // NOLINT(readability-identifier-naming): SDL's name
    using Swap = void (*)();
    static Swap next = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
    if (next == nullptr) _exit(5);
    next();
    FirstSwapReport report{};
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    report.seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    if (const SDL_Surface* surface = SDL_GetVideoSurface()) {
        report.width = surface->w;
        report.height = surface->h;
    }
    const char* fd = std::getenv("ZINTARO_FIRST_SWAP_FD");
    if (fd == nullptr || write(std::atoi(fd), &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(6);
    _exit(0);
}
