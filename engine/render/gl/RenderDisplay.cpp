/*
 * Builds and frees the description of the window's surface. Its colour and depth records are made
 * with renderbuffer 0 and no texture, so they describe buffers that the window owns, and deleting
 * them frees no GL storage.
 */
#include "engine/render/gl/RenderDisplay.h"

#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/RenderTexture.h"

RenderDisplay::RenderDisplay()
    : width(0), height(0), format(0), surface(nullptr), framebuffer(0), colorBuffer(nullptr), depthBuffer(nullptr) {}

RenderDisplay* RenderDisplay::Create(SDL_Surface* surface, int width, int height, int colorFormat, int depthFormat,
                                     int level) {
    RenderDisplay* display = new RenderDisplay;
    display->width = width;
    display->height = height;
    display->surface = surface;
    display->colorBuffer = new ColorRenderTexture(width, height, colorFormat, level, 0, nullptr);
    display->format = colorFormat;
    if (depthFormat != 0) display->depthBuffer = new DepthRenderTexture(width, height, depthFormat, level, 0, nullptr);
    return display;
}

RenderDisplay::~RenderDisplay() {
    delete colorBuffer;
    delete depthBuffer;
    // Create leaves the name at 0, so this runs only when one was stored afterwards.
    if (framebuffer != 0) GLEntry.DeleteFramebuffers(1, &framebuffer);
}
