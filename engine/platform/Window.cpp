/*
 * Wraps an SDL surface whose size is read on each call, and tracks the main window in one
 * file-wide pointer.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include "engine/platform/os/FatalError.h"

namespace {
Window* g_mainWindow = nullptr;
}  // namespace

Window::Window(SDL_Surface* surface_, Window* owner_) : surface(surface_), owner(owner_), reserved{}, flags{} {
    // Later top-level windows don't displace the main one; once it is destroyed, the next one
    // constructed without an owner takes its place.
    if (owner == nullptr && g_mainWindow == nullptr) g_mainWindow = this;
}

Window::~Window() {
    if (g_mainWindow == this) g_mainWindow = nullptr;
}

int Window::GetWidth() const { return surface != nullptr ? surface->w : 0; }
int Window::GetHeight() const { return surface != nullptr ? surface->h : 0; }

void Window::SetCaption(const char* text) { SDL_WM_SetCaption(text, text); }

void Window::SetSize(int, int) { FatalError("not supported"); }
void Window::SetPosition(int, int) { FatalError("not supported"); }

Window* GetMainWindow() { return g_mainWindow; }

const char* GetVideoError() { return SDL_GetError(); }
