/*
 * Gets SDL's X11 handles and reads the default screen's size or the window id from them. Both
 * queries return false, with the outputs untouched, when SDL video is not running or its driver is
 * not X11.
 */
#include "engine/platform/os/DesktopScreen.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool QueryDesktopScreen(int* width, int* height, int* depth) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    SDL_SysWMinfo info;
    // SDL checks this version before it fills the record, so it must be set first.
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

bool QueryX11WindowId(unsigned long* id) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetVideoSurface() == nullptr) return false;
    SDL_SysWMinfo info;
    info.version.major = 1;
    info.version.minor = 2;
    info.version.patch = 14;
    if (SDL_GetWMInfo(&info) != 1 || info.subsystem != SDL_SYSWM_X11) return false;
    *id = static_cast<unsigned long>(info.info.x11.window);
    return true;
}
