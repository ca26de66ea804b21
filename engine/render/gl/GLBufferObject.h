#pragma once
// The GL buffer-object steps that vertex and index buffers share.

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>

// Generates a buffer name, binds it to target and fills it with size bytes
// of data for static drawing. The buffer stays bound.
GLuint CreateGLBuffer(GLenum target, size_t size, const void* data);

// Unmaps the buffer name on target and binds back whatever was bound there
// before (binding is the matching GL_*_BUFFER_BINDING query), so that the
// device's record of the GL binding stays true.
void UnmapGLBufferKeepingBinding(GLenum target, GLenum binding, GLuint name);

// Deletes the buffer name when it is not 0.
void DeleteGLBuffer(GLuint name);
