#pragma once
// GL texture objects for the texture resource and the render targets: make,
// bind, allocate, set filtering and wrapping, delete. Every function works on
// GL_TEXTURE_2D of the active unit. Main thread only, with the GL context
// current.

#include <GL/gl.h>

// The texture bound to GL_TEXTURE_2D now, to put back afterwards.
GLuint GetBoundGLTexture();
void BindGLTexture(GLuint texture);
// A new texture name, bound, with its highest mip level set to
// levelCount - 1.
GLuint CreateBoundGLTexture(int levelCount);
// Level 0 of the bound texture as width x height of the format (a
// TextureFormat code) without data; the pixel format may be given (depth
// targets), else it follows the format.
void AllocateBoundGLTexture(int width, int height, int format, GLenum pixelFormat = 0);
// Level `level` of the bound texture from width x height pixels of the
// format (a TextureFormat code), rows packed without padding.
void UploadBoundGLTextureLevel(int level, int width, int height, int format, const void* pixels);
// The same for a compressed format (S3TC, PVRTC): size bytes as they are.
void UploadBoundGLCompressedTextureLevel(int level, int width, int height, int format, const void* data, int size);
// Filtering of the bound texture by filter mode (0 nearest; 1-3 linear,
// with mipmaps between levels when levelCount > 1) and wrapping (non-zero
// repeat, else clamp to edge). Other modes are fatal "TextureResource:
// unsupported filter mode %d".
void SetBoundGLTextureSampling(int filterMode, int levelCount, int wrap);
// Deletes the texture; 0 is ignored.
void DeleteGLTexture(GLuint texture);
// Takes the pending GL errors and returns the first, GL_NO_ERROR when none.
GLenum TakeGLError();
