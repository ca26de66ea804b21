/*
 * Opens an SDL window with a GL context and presents its frames. The context attributes are set
 * first, then the video mode creates the context, and the surface is wrapped in a display record
 * for the device, whose constructor asks SDL what it really got and loads the entry points.
 * Between frames the only state is a pending flag kept in caps.flags: Flush sets it, and
 * BeginFrame presents and clears it.
 */
#include "engine/render/gl/SDLRenderDevice.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/DisplayLoss.h"
#include "engine/platform/os/Display.h"
#include "engine/platform/os/Log.h"
#include "engine/render/gl/GLCallTable.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/RenderDisplay.h"

namespace {

constexpr int kRgb565Format = 7;
constexpr int kDepthFloatFormat = 22;

// putenv keeps the string itself, so it must outlive the process's use.
char g_centeredVariable[] = "SDL_VIDEO_CENTERED=center";

SDLRenderDevice* OpenWindow(int width, int height, const DisplayFormat& format, bool fullscreen) {
    GLWindowAttribute attributes[kGLWindowAttributeCount];
    GetGLWindowAttributes(format, attributes);
    // SDL reads these when the video mode is set, so they must come first. They are requests, and
    // the context may differ.
    for (const GLWindowAttribute& a : attributes) SDL_GL_SetAttribute(static_cast<SDL_GLattr>(a.attribute), a.value);
    if (!fullscreen) putenv(g_centeredVariable);
    LogMessage(fullscreen ? "SDL: setting fullscreen video mode %dx%d" : "SDL: setting video mode %dx%d", width,
               height);
    Uint32 flags = fullscreen ? SDL_OPENGL | SDL_FULLSCREEN : SDL_OPENGL;
    // A depth of 0 bits per pixel takes the display's current one.
    SDL_Surface* surface = SDL_SetVideoMode(width, height, 0, flags);
    if (surface == nullptr) {
        LogMessage(fullscreen ? "SDL: failed to create fullscreen window: %s" : "SDL: failed to create window: %s",
                   SDL_GetError());
        return nullptr;
    }
    // Should SDL have put its own handler for a lost display in place.
    InstallDisplayLossHandler();
    RenderDisplay* display = RenderDisplay::Create(surface, width, height, format.colorFormat, format.depthFormat, 0);
    return new SDLRenderDevice(display);
}

}  // namespace

void GetGLWindowAttributes(const DisplayFormat& format, GLWindowAttribute out[kGLWindowAttributeCount]) {
    // The mask removes the sRGB bit, so 135 (7 + 128) also counts as 5/6/5.
    bool rgb565 = (format.colorFormat & 0x7F) == kRgb565Format;
    out[0] = {SDL_GL_RED_SIZE, rgb565 ? 5 : 8};
    out[1] = {SDL_GL_GREEN_SIZE, rgb565 ? 6 : 8};
    out[2] = {SDL_GL_BLUE_SIZE, rgb565 ? 5 : 8};
    // Any other depth format, 0 included, asks for 24 bits, so a window without a depth record
    // still requests a depth buffer.
    out[3] = {SDL_GL_DEPTH_SIZE, format.depthFormat == kDepthFloatFormat ? 32 : 24};
    out[4] = {SDL_GL_DOUBLEBUFFER, 1};
    out[5] = {SDL_GL_SWAP_CONTROL, format.swapInterval};
}

SDLRenderDevice* SDLRenderDevice::CreateWindowed(int width, int height, const DisplayFormat& format) {
    return OpenWindow(width, height, format, false);
}

SDLRenderDevice* SDLRenderDevice::CreateFullscreen(const DisplayFormat& format) {
    Display& display = ::GetDisplay();
    return OpenWindow(display.GetWidth(), display.GetHeight(), format, true);
}

SDLRenderDevice::SDLRenderDevice(RenderDisplay* display_) : GLRenderDevice(display_) {
    int value = 0;
    // SDL_GL_GetAttribute returns 0 on success. The flag follows the context's answer and not the
    // request, because BeginFrame chooses between swap and flush by it.
    if (SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &value) == 0 && value != 0) caps.flags |= kGLCapDoubleBuffer;
    value = 0;
    if (SDL_GL_GetAttribute(SDL_GL_ACCELERATED_VISUAL, &value) == 0)
        LogMessage("render: GL is %shardware accelerated", value != 0 ? "" : "NOT ");
    LoadGLEntryPoints();
}

bool SDLRenderDevice::BeginFrame() {
    // Without a marked frame nothing is presented, as at the first BeginFrame. Clearing the flag
    // keeps one Flush from being presented twice.
    if ((caps.flags & kGLCapFramePending) != 0) {
        if ((caps.flags & kGLCapDoubleBuffer) != 0)
            GLCalls.SwapBuffers();
        else
            GLCalls.Flush();
        caps.flags &= ~kGLCapFramePending;
    }
    inFrame = true;
    return true;
}

void SDLRenderDevice::EndFrame() { inFrame = false; }

void SDLRenderDevice::Flush() {
    GLCalls.Flush();
    caps.flags |= kGLCapFramePending;
}

void SDLRenderDevice::PresentClearedFrame() {
    BeginFrame();
    SetViewport(0, 0, GetTargetWidth(), GetTargetHeight());
    Clear(kClearColor | kClearDepth);
    Flush();
    // The second BeginFrame is what shows the cleared frame, since Flush only marks it. EndFrame
    // then closes the frame this call opened.
    BeginFrame();
    EndFrame();
}
