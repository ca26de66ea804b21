#pragma once
// The game's render device: a GL device whose context belongs to an SDL
// OpenGL window. Opens the window, reports whether GL is hardware
// accelerated, loads the GL entry points, and presents finished frames.
//
// Frames: BeginFrame presents the frame the previous Flush marked, then
// drawing, Flush (marks this frame), EndFrame; so frame n is swapped when
// frame n + 1 begins, and the main loop sleeps between the two. Main thread
// only.

#include "engine/render/gl/GLRenderDevice.h"

// What a window asks of its GL context.
struct DisplayFormat {
    DisplayFormat() : colorFormat(125), depthFormat(0), swapInterval(1) {}

    int colorFormat;   // TextureFormat code: 125 the window default (8 bits a channel), 7 for 5/6/5
    int depthFormat;   // 22 asks for a 32-bit depth buffer; 0: the display gets no depth record
    int swapInterval;  // SDL's swap control: 1 waits for the vertical sync
};

// One SDL GL attribute request.
struct GLWindowAttribute {
    int attribute;  // SDL_GLattr
    int value;
};
constexpr int kGLWindowAttributeCount = 6;

// The requests a window of that format makes: red, green, blue, depth,
// double buffering and swap control, in that order.
void GetGLWindowAttributes(const DisplayFormat& format, GLWindowAttribute out[kGLWindowAttributeCount]);

class SDLRenderDevice : public GLRenderDevice {
public:
    // A centred window of that size, or null after logging "SDL: failed to
    // create window: %s". SDL's video must be up.
    static SDLRenderDevice* CreateWindowed(int width, int height, const DisplayFormat& format);
    // Fullscreen in the display's current size, or null after logging "SDL:
    // failed to create fullscreen window: %s".
    static SDLRenderDevice* CreateFullscreen(const DisplayFormat& format);

    // The device on a window that is open: detection, display targets,
    // double-buffer flag, the acceleration line and the entry points (a
    // missing shader or buffer function is fatal).
    explicit SDLRenderDevice(RenderDisplay* display);
    ~SDLRenderDevice() override = default;

    // Presents the frame that Flush marked (a buffer swap when double
    // buffered, else glFlush) and opens the frame; true.
    bool BeginFrame();
    void EndFrame();
    // glFlush, and marks the frame to be presented by the next BeginFrame.
    void Flush();
    // A frame of the clear colour over the whole target, presented at once:
    // the window shows it before anything else is set up.
    void PresentClearedFrame();
};
