/*
 * Creates, resolves, reads back and frees the textures that the device draws into. The Create
 * functions first replace formats the device lacks, then a shared helper makes the texture and,
 * for a multisample level, a renderbuffer; only when both succeed is the object built. A
 * renderbuffer name of 0 means single-sampled from then on, both when the texture is fetched and
 * on destruction. Fetching a multisampled target's texture resolves through the current device, so
 * the target must still be the one being drawn into. ReadPixels does not bind anything and reads
 * whatever framebuffer is current.
 */
#include "engine/render/gl/RenderTexture.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdint>

#include "engine/core/Image.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLMultisample.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/GLTextureFormat.h"

namespace {

constexpr int kWindowDefaultFormat = 125;
constexpr int kRgbaFormat = 1;
constexpr int kDepth24Format = 18;
constexpr int kDepthFloatFormat = 22;

enum TargetKind { kColorTarget, kDepthTarget };

// Carries values both ways: the caller fills in format and level, and CreateStorage may lower the
// level and sets renderbuffer and texture on success.
struct TargetStorage {
    int format;
    int level;
    GLuint renderbuffer;
    TextureHandle* texture;
};

// Drawing into a texture needs framebuffer objects and their functions.
bool HaveFramebufferObjects(const GLRenderDevice* device) {
    return device != nullptr && (device->caps.flags & kGLCapFramebufferObjects) != 0 &&
           GLEntry.GenFramebuffers != nullptr && GLEntry.BindFramebuffer != nullptr &&
           GLEntry.FramebufferTexture2D != nullptr && GLEntry.CheckFramebufferStatus != nullptr &&
           GLEntry.GenRenderbuffers != nullptr && GLEntry.BindRenderbuffer != nullptr &&
           GLEntry.FramebufferRenderbuffer != nullptr && GLEntry.DeleteRenderbuffers != nullptr;
}

const char* KindName(TargetKind kind) { return kind == kColorTarget ? "color" : "depth"; }

// The texture and, for a multisample level, the renderbuffer of a new
// target; false (logged, nothing left behind) when GL refuses. The texture
// binding of the active unit is put back in every case.
bool CreateStorage(TargetKind kind, int width, int height, TargetStorage& storage) {
    GLRenderDevice* device = CurrentGLRenderDevice();
    if (!HaveFramebufferObjects(device)) {
        LogMessage("render: no framebuffer objects for a %dx%d %s target", width, height, KindName(kind));
        return false;
    }
    // Clamped before anything else uses it, because the level decides whether a renderbuffer is
    // made and is later stored in the target.
    storage.level = ClampMultisampleLevel(device->caps, storage.level);
    int allocatedWidth = width;
    int allocatedHeight = height;
    // Only the texture grows: 800 x 600 becomes 1024 x 1024 here, while the renderbuffer and the
    // target keep 800 x 600. The texture resource is given both sizes.
    if ((device->caps.flags & kGLCapNonPowerOfTwo) == 0) {
        allocatedWidth = RoundUpToPowerOfTwo(width);
        allocatedHeight = RoundUpToPowerOfTwo(height);
    }
    // The format functions stop the program on a code without a GL form;
    // asked before GL is touched so that nothing is left half made.
    GLenum internalFormat = GLTextureInternalFormat(storage.format);
    GLenum pixelFormat = kind == kColorTarget ? GLTexturePixelFormat(storage.format) : GL_DEPTH_COMPONENT;
    // The result is dropped; the call is made for its check, which stops compressed codes such as
    // 11, as they have no pixel type.
    GLTexturePixelType(storage.format);

    GLuint previous = GetBoundGLTexture();
    TakeGLError();  // errors of earlier calls are not this target's
    GLuint name = CreateBoundGLTexture(1);
    AllocateBoundGLTexture(allocatedWidth, allocatedHeight, storage.format, pixelFormat);
    // Read after the allocation and before the old binding returns, so the value covers just the
    // creation of this texture.
    GLenum error = TakeGLError();
    BindGLTexture(previous);
    if (error != GL_NO_ERROR) {
        DeleteGLTexture(name);
        LogMessage("render: failed to create %dx%d %s target (GL error 0x%x)", width, height, KindName(kind), error);
        return false;
    }

    GLuint renderbuffer = 0;
    // Level 0 leaves the name at 0, which TakeTexture and the destructor read as nothing to
    // resolve or delete.
    if (storage.level > 0) {
        GLEntry.GenRenderbuffers(1, &renderbuffer);
        GLEntry.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
        // The samples use the same internal format as the texture, as a multisample depth resolve
        // needs matching formats.
        GLEntry.RenderbufferStorageMultisample(GL_RENDERBUFFER, GetMultisampleSamples(storage.level), internalFormat,
                                               width, height);
        GLEntry.BindRenderbuffer(GL_RENDERBUFFER, 0);
        error = TakeGLError();
        if (error != GL_NO_ERROR) {
            // The texture already exists at this point, so both names have to go before the
            // failure is reported.
            GLEntry.DeleteRenderbuffers(1, &renderbuffer);
            DeleteGLTexture(name);
            LogMessage("render: failed to create %dx%d multisampled %s target (GL error 0x%x)", width, height,
                       KindName(kind), error);
            return false;
        }
    }

    // Colour is sampled linearly and depth with nearest, because a blend of neighbouring depths
    // can be a depth at which there is no surface.
    int filterMode = kind == kColorTarget ? 1 : 0;
    TextureResource* texture = TextureResource::CreateFromGLTexture(name, width, height, allocatedWidth,
                                                                    allocatedHeight, storage.format, filterMode, 0);
    storage.texture = TextureHandle::FromTexture(texture);
    texture->Release();  // the handle holds it
    storage.renderbuffer = renderbuffer;
    return true;
}

// The texture of a target for the caller, resolved first when multisampled.
TextureHandle* TakeTexture(const RenderTexture& target, GLbitfield mask) {
    if (target.texture == nullptr) FatalError("render: render target has no texture");
    // A multisampled target is resolved on every call, so the texture includes what was drawn
    // since the last one. The mask picks the colour or the depth buffer.
    if (target.renderbuffer != 0) CurrentGLRenderDevice()->ResolveInto(mask, target.texture->texture);
    target.texture->AddRef();
    return target.texture;
}

}  // namespace

// Doubles from 2 until the size is reached: 0, 1 and 2 give 2, 100 gives 128 and 600 gives 1024.
// The bound stops the shift before it overflows an int, so sizes above 1 << 30 give 1 << 30.
int RoundUpToPowerOfTwo(int size) {
    int power = 2;
    while (power < size && power < (1 << 30)) power <<= 1;
    return power;
}

RenderTexture::RenderTexture(int width_, int height_, int format_, int level, GLuint renderbuffer_,
                             TextureHandle* texture_)
    : width(width_),
      height(height_),
      format(format_),
      multisampleLevel(level),
      renderbuffer(renderbuffer_),
      texture(texture_) {}

RenderTexture::~RenderTexture() {
    if (renderbuffer != 0) GLEntry.DeleteRenderbuffers(1, &renderbuffer);
    renderbuffer = 0;
    TextureHandle* old = texture;
    texture = nullptr;
    // Drops only this target's reference; a caller of GetTexture holds its own, so the texture can
    // outlive the target.
    if (old != nullptr) old->Release();
}

ColorRenderTexture::ColorRenderTexture(int width_, int height_, int format_, int level, GLuint renderbuffer_,
                                       TextureHandle* texture_)
    : RenderTexture(width_, height_, format_, level, renderbuffer_, texture_) {}

ColorRenderTexture::~ColorRenderTexture() = default;

ColorRenderTexture* ColorRenderTexture::Create(int width, int height, int format, int level) {
    GLRenderDevice* device = CurrentGLRenderDevice();
    if (device == nullptr || (device->caps.flags & kGLCapSRGB) == 0) format &= ~kTextureFormatSRGB;
    // The sRGB bit survives the change of code. With sRGB support 253 (125 + 128) becomes 129 (1 +
    // 128); without it the line above has already made it 125, which becomes 1.
    if ((format & kTextureFormatCodeMask) == kWindowDefaultFormat) format = kRgbaFormat | (format & kTextureFormatSRGB);
    TargetStorage storage = {format, level, 0, nullptr};
    if (!CreateStorage(kColorTarget, width, height, storage)) return nullptr;
    // Built from the storage values and not the arguments, since the level may have been lowered.
    return new ColorRenderTexture(width, height, storage.format, storage.level, storage.renderbuffer, storage.texture);
}

ColorRenderTexture* ColorRenderTexture::CreateDefault(int width, int height) {
    return Create(width, height, kRgbaFormat, 0);
}

TextureHandle* ColorRenderTexture::GetTexture() { return TakeTexture(*this, GL_COLOR_BUFFER_BIT); }

Image* ColorRenderTexture::ReadPixels() const {
    Image* image = Image::Create(width, height, ImageFormat::Rgba8, true);
    // Packs rows without padding to match the image's pixel array. This is GL state that stays set
    // after the call.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image->pixels);
    return image;
}

DepthRenderTexture::DepthRenderTexture(int width_, int height_, int format_, int level, GLuint renderbuffer_,
                                       TextureHandle* texture_)
    : RenderTexture(width_, height_, format_, level, renderbuffer_, texture_) {}

DepthRenderTexture::~DepthRenderTexture() = default;

// The format is settled before storage is made, so the object records the format really used. A
// null device is tolerated up to CreateStorage, which logs and refuses.
DepthRenderTexture* DepthRenderTexture::Create(int width, int height, int format, int level) {
    GLRenderDevice* device = CurrentGLRenderDevice();
    if (device == nullptr || (device->caps.flags & kGLCapSRGB) == 0) format &= ~kTextureFormatSRGB;
    bool floatDepth = device != nullptr && (device->caps.flags & kGLCapFloatDepth) != 0;
    if (format == kDepthFloatFormat && !floatDepth) format = kDepth24Format;
    TargetStorage storage = {format, level, 0, nullptr};
    if (!CreateStorage(kDepthTarget, width, height, storage)) return nullptr;
    return new DepthRenderTexture(width, height, storage.format, storage.level, storage.renderbuffer, storage.texture);
}

DepthRenderTexture* DepthRenderTexture::CreateDefault(int width, int height) {
    GLRenderDevice* device = CurrentGLRenderDevice();
    bool floatDepth = device != nullptr && (device->caps.flags & kGLCapFloatDepth) != 0;
    return Create(width, height, floatDepth ? kDepthFloatFormat : kDepth24Format, 0);
}

TextureHandle* DepthRenderTexture::GetTexture() { return TakeTexture(*this, GL_DEPTH_BUFFER_BIT); }

Image* DepthRenderTexture::ReadPixels() const {
    Image* image = Image::Create(width, height, ImageFormat::Grey, false);
    size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    float* depths = new float[count];
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, depths);
    // Window depths run from 0 to 1, so the product fits a byte: 1.0 gives 255 and 0.5 gives 127,
    // from 127.5. The far end is white.
    for (size_t i = 0; i < count; ++i) image->pixels[i] = static_cast<uint8_t>(depths[i] * 255.0f);
    delete[] depths;
    // GL delivers the bottom row first; the flip puts the top row first, which the colour form
    // does not do.
    image->FlipVertical();
    return image;
}
