#pragma once
// Surfaces the render device draws into besides the window: colour and
// depth render textures, each backed by a GL texture that later draws can
// sample and, when multisampled, by a renderbuffer that is resolved into the
// texture on demand. The window's own buffers are records of this kind with
// neither (see RenderDisplay).
//
// Creating a render texture needs framebuffer objects. Without them, or when
// GL refuses the storage, Create logs why and returns null, so that the
// caller can go on without the effect that wanted it; a format code without
// a GL form is fatal. Main thread only, with the GL context current and the
// GL device made.

#include <GL/gl.h>

class Image;
class TextureHandle;

class RenderTexture {
public:
    virtual ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    int width;  // requested size in pixels
    int height;
    int format;              // TextureFormat code, after the fallbacks
    int multisampleLevel;    // 0 none; 1-3 for 2, 4, 8 samples
    GLuint renderbuffer;     // multisample storage; 0 when none
    TextureHandle* texture;  // the sampleable result; null for the window's buffers

protected:
    // Takes over the renderbuffer and the handle's reference.
    RenderTexture(int width, int height, int format, int level, GLuint renderbuffer, TextureHandle* texture);
};

class ColorRenderTexture : public RenderTexture {
public:
    // A new target, or null (logged) without framebuffer objects or when GL
    // refuses it. Without sRGB support bit 7 of the format is dropped; code
    // 125 becomes 1. The level falls back to what the device has. Without
    // non-power-of-two textures the texture is enlarged to powers of two (at
    // least 2); width and height stay as asked.
    static ColorRenderTexture* Create(int width, int height, int format, int level);
    // RGBA (code 1), no multisampling.
    static ColorRenderTexture* CreateDefault(int width, int height);

    // A record without texture or renderbuffer; takes over what it is given.
    ColorRenderTexture(int width, int height, int format, int level, GLuint renderbuffer, TextureHandle* texture);
    // Deletes the renderbuffer and releases the texture.
    ~ColorRenderTexture() override;

    // The texture with a new reference for the caller, resolved first when
    // multisampled; do it while the device still draws into this target. A
    // target without a texture is fatal.
    TextureHandle* GetTexture();
    // A new width x height RGBA image with alpha, read from the current read
    // framebuffer as GL gives it: the bottom row of the framebuffer first.
    Image* ReadPixels() const;
};

class DepthRenderTexture : public RenderTexture {
public:
    // As the colour form; format 22 becomes 18 without float depth buffers.
    static DepthRenderTexture* Create(int width, int height, int format, int level);
    // Float depth (22) when the device has it, else 18; no multisampling.
    static DepthRenderTexture* CreateDefault(int width, int height);

    DepthRenderTexture(int width, int height, int format, int level, GLuint renderbuffer, TextureHandle* texture);
    ~DepthRenderTexture() override;

    // As ColorRenderTexture::GetTexture, resolving depth.
    TextureHandle* GetTexture();
    // A new grey image without alpha: each depth x 255, truncated, rows
    // flipped after reading.
    Image* ReadPixels() const;
};

// The smallest power of two that is at least size, and at least 2.
int RoundUpToPowerOfTwo(int size);
