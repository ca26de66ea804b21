/*
 * Helpers for creating, filling, filtering and deleting 2D textures through GL's binding point.
 * The functions with Bound in their name act on the texture bound on the active unit, so the right
 * one must be bound before them. A caller can keep the result of GetBoundGLTexture and give it to
 * BindGLTexture afterwards to restore the binding.
 */
#include "engine/render/gl/GLTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "engine/platform/os/FatalError.h"
#include "engine/render/gl/GLTextureFormat.h"

GLuint GetBoundGLTexture() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    return static_cast<GLuint>(bound);
}

void BindGLTexture(GLuint texture) { glBindTexture(GL_TEXTURE_2D, texture); }

GLuint CreateBoundGLTexture(int levelCount) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // With 4 levels the last is 3. Without this limit GL expects a chain down to 1x1 and treats a
    // shorter one as incomplete when a mipmap filter is used.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levelCount - 1);
    return texture;
}

void AllocateBoundGLTexture(int width, int height, int format, GLenum pixelFormat) {
    // Zero stands for the format's usual pixel format. The null data pointer reserves storage with
    // undefined contents.
    if (pixelFormat == 0) pixelFormat = GLTexturePixelFormat(format);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GLTextureInternalFormat(format)), width, height, 0, pixelFormat,
                 GLTexturePixelType(format), nullptr);
}

void UploadBoundGLTextureLevel(int level, int width, int height, int format, const void* pixels) {
    // Rows of 1- and 2-byte pixels are not padded to 4 bytes.
    GLint alignment = 4;
    // With an alignment of 4, a row of three 1-byte pixels would be read as 4 bytes and later rows
    // would shift. The old value is put back so that other uploads keep theirs.
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, level, static_cast<GLint>(GLTextureInternalFormat(format)), width, height, 0,
                 GLTexturePixelFormat(format), GLTexturePixelType(format), pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}

void UploadBoundGLCompressedTextureLevel(int level, int width, int height, int format, const void* data, int size) {
    glCompressedTexImage2D(GL_TEXTURE_2D, level, GLTextureInternalFormat(format), width, height, 0, size, data);
}

void SetBoundGLTextureSampling(int filterMode, int levelCount, int wrap) {
    GLint minFilter;
    GLint magFilter;
    // A single level gets a filter without mipmaps.
    bool mipmapped = levelCount > 1;
    switch (filterMode) {
        case 0:
            minFilter = mipmapped ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST;
            magFilter = GL_NEAREST;
            break;
        case 1:
            minFilter = mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR;
            magFilter = GL_LINEAR;
            break;
        case 2:
        case 3:
            minFilter = mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR;
            magFilter = GL_LINEAR;
            break;
        default:
            FatalError("TextureResource: unsupported filter mode %d", filterMode);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minFilter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magFilter);
    GLint wrapMode = wrap != 0 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
}

void DeleteGLTexture(GLuint texture) {
    if (texture != 0) glDeleteTextures(1, &texture);
}

// Returns the first error and discards the rest, so the next check starts with none pending.
GLenum TakeGLError() {
    GLenum first = glGetError();
    // A context keeps one flag per kind of error; bounded in case the context is gone.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    return first;
}
