#pragma once
// The GL and SDL calls through which the GL device sends fixed state, binds
// textures, clears and presents. They go through a table so that a test can
// record exactly what the device sends; GLCalls starts out holding the real
// functions. Main thread only.

#include <GL/gl.h>

// NOLINTBEGIN(readability-identifier-naming): named after the functions they hold
struct GLCallTable {
    void (*Enable)(GLenum capability);
    void (*Disable)(GLenum capability);
    void (*BlendFunc)(GLenum source, GLenum destination);
    void (*CullFace)(GLenum face);
    void (*FrontFace)(GLenum mode);
    void (*DepthFunc)(GLenum function);
    void (*AlphaFunc)(GLenum function, GLclampf reference);
    void (*PolygonOffset)(GLfloat factor, GLfloat units);
    void (*DepthMask)(GLboolean flag);
    void (*ColorMask)(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
    void (*LineWidth)(GLfloat width);
    void (*Viewport)(GLint x, GLint y, GLsizei width, GLsizei height);
    void (*ActiveTexture)(GLenum unit);
    void (*BindTexture)(GLenum target, GLuint texture);
    void (*ClearColor)(GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha);
    void (*Clear)(GLbitfield mask);
    void (*Flush)();
    void (*SwapBuffers)();  // SDL_GL_SwapBuffers
};
// NOLINTEND(readability-identifier-naming)

extern GLCallTable GLCalls;
