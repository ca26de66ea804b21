#pragma once
// A window over an SDL video surface. The first window made without an owner
// is the main window until it is destroyed. Main thread only.

#include <cstdint>

struct SDL_Surface;

class Window {
public:
    // surface is not owned; owner null makes a top-level window.
    Window(SDL_Surface* surface, Window* owner);
    virtual ~Window();
    virtual void Refresh() {}

    int GetWidth() const;
    int GetHeight() const;
    // Sets both the caption and the icon name.
    void SetCaption(const char* text);
    void SetFlag() { flags[2] = 1; }
    void ClearFlag() { flags[2] = 0; }
    bool HasFlag() const { return flags[2] != 0; }
    // Not available on this platform: fatal "not supported".
    [[noreturn]] void SetSize(int width, int height);
    [[noreturn]] void SetPosition(int x, int y);

    SDL_Surface* surface;
    Window* owner;
    int32_t reserved[4];
    uint8_t flags[5];
};

// The main window or null.
Window* GetMainWindow();

// Why the last window or video call failed, as SDL says.
const char* GetVideoError();
