#pragma once
// The window's own surface as the render device sees it: its size, colour
// format, and two records for its colour and depth buffers, which the device
// recognises by identity. Main thread only.

#include <GL/gl.h>

struct SDL_Surface;
class ColorRenderTexture;
class DepthRenderTexture;

class RenderDisplay {
public:
    // Colour buffer record of (width, height, colorFormat, level); a depth
    // buffer record when depthFormat is not 0; framebuffer 0 (the window's).
    static RenderDisplay* Create(SDL_Surface* surface, int width, int height, int colorFormat, int depthFormat,
                                 int level);

    // Deletes both buffer records and the framebuffer name when not 0.
    virtual ~RenderDisplay();
    RenderDisplay(const RenderDisplay&) = delete;
    RenderDisplay& operator=(const RenderDisplay&) = delete;

    int width;
    int height;
    int format;                       // of the colour buffer
    SDL_Surface* surface;             // the video surface; SDL's
    GLuint framebuffer;               // 0: the window's default framebuffer
    ColorRenderTexture* colorBuffer;  // owned, never null
    DepthRenderTexture* depthBuffer;  // owned; null without a depth format

private:
    RenderDisplay();
};
