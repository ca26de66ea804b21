#include "engine/platform/os/DesktopScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool QueryDesktopScreen(int* width, int* height, int* depth) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return false;
    ::Display* display = info.info.x11.display;
    if (display == nullptr) return false;
    int screen = DefaultScreen(display);
    *width = DisplayWidth(display, screen);
    *height = DisplayHeight(display, screen);
    *depth = DefaultDepth(display, screen);
    return true;
}
