#include "engine/render/gl/GLCallTable.h"

#include <SDL.h>

#include <cstring>

namespace {

bool IsSoftwareRasterizer() {
    const GLubyte* renderer = glGetString(GL_RENDERER);
    return renderer != nullptr && std::strstr(reinterpret_cast<const char*>(renderer), "llvmpipe") != nullptr;
}

void SwapWindowBuffers() {
    // Mesa's llvmpipe frees a finished frame's fence inside the swap while
    // the rasterizer thread that signalled it may still hold the fence's
    // lock; that thread's unlock then writes into freed memory, which glibc
    // later finds as a corrupted heap. Once the frame has been waited for,
    // every such thread has let go of its fences.
    if (IsSoftwareRasterizer()) glFinish();
    SDL_GL_SwapBuffers();
}

}  // namespace

GLCallTable GLCalls = {
    &glEnable,        &glDisable,       &glBlendFunc,  &glCullFace,  &glFrontFace, &glDepthFunc,
    &glAlphaFunc,     &glPolygonOffset, &glDepthMask,  &glColorMask, &glLineWidth, &glViewport,
    &glActiveTexture, &glBindTexture,   &glClearColor, &glClear,     &glFlush,     &SwapWindowBuffers,
};
