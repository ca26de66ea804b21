#include "engine/render/gl/GLCallTable.h"

#include <SDL.h>

namespace {

void SwapWindowBuffers() { SDL_GL_SwapBuffers(); }

}  // namespace

GLCallTable GLCalls = {
    &glEnable,        &glDisable,       &glBlendFunc,  &glCullFace,  &glFrontFace, &glDepthFunc,
    &glAlphaFunc,     &glPolygonOffset, &glDepthMask,  &glColorMask, &glLineWidth, &glViewport,
    &glActiveTexture, &glBindTexture,   &glClearColor, &glClear,     &glFlush,     &SwapWindowBuffers,
};
