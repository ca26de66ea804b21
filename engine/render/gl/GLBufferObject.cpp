/*
 * Wraps creating, unmapping and deleting a GL buffer object for the classes that own one.
 */
#include "engine/render/gl/GLBufferObject.h"

#include "engine/render/gl/GLEntryPoints.h"

GLuint CreateGLBuffer(GLenum target, size_t size, const void* data) {
    GLuint name = 0;
    GLEntry.GenBuffers(1, &name);
    GLEntry.BindBuffer(target, name);
    GLEntry.BufferData(target, static_cast<GLsizeiptr>(size), data, GL_STATIC_DRAW);
    return name;
}

void UnmapGLBufferKeepingBinding(GLenum target, GLenum binding, GLuint name) {
    if (GLEntry.UnmapBuffer == nullptr) return;
    GLint previous = 0;
    // Read before the bind below replaces it; that bind is needed because UnmapBuffer acts on the
    // buffer bound to target, not on a name.
    glGetIntegerv(binding, &previous);
    GLEntry.BindBuffer(target, name);
    GLEntry.UnmapBuffer(target);
    GLEntry.BindBuffer(target, static_cast<GLuint>(previous));
}

void DeleteGLBuffer(GLuint name) {
    if (name != 0) GLEntry.DeleteBuffers(1, &name);
}
