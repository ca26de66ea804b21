/*
 * Connects the engine's RenderBackend interface to the GL code. Buffer, program, texture and draw
 * calls are forwarded to the matching GL functions, while state, clearing, texture units and
 * targets go to the current GL device, looked up afresh at each call. One static object serves the
 * whole program, and installing it hands out its address.
 */
#include "engine/render/gl/GLRenderBackend.h"

#include "engine/render/RenderBackend.h"
#include "engine/render/gl/GLCapabilities.h"
#include "engine/render/gl/GLDrawPrimitives.h"
#include "engine/render/gl/GLIndexBuffer.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/GLVertexBuffer.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/SDLRenderDevice.h"

namespace {

class GLRenderBackend : public RenderBackend {
public:
    VertexBuffer* CreateVertexBuffer(const void* data, int vertexCount, VertexDeclaration* declaration,
                                     uint32_t flags) override {
        return GLVertexBuffer::Create(data, vertexCount, declaration, flags);
    }
    IndexBuffer* CreateIndexBuffer(const void* data, int count, int dataType, uint32_t flags) override {
        return GLIndexBuffer::Create(data, count, dataType, flags);
    }

    ShaderVariant* BuildShaderProgram(ShaderResource* shader, int id, const uint8_t* record,
                                      const uint8_t* fileData) override {
        return GLShaderProgram::Build(shader, id, record, fileData);
    }

    uint32_t GetBoundTexture() override { return GetBoundGLTexture(); }
    void BindTexture(uint32_t texture) override { BindGLTexture(texture); }
    uint32_t CreateBoundTexture(int levelCount) override { return CreateBoundGLTexture(levelCount); }
    void UploadBoundTextureLevel(int level, int width, int height, int format, const void* pixels) override {
        UploadBoundGLTextureLevel(level, width, height, format, pixels);
    }
    void UploadBoundCompressedTextureLevel(int level, int width, int height, int format, const void* data,
                                           int size) override {
        UploadBoundGLCompressedTextureLevel(level, width, height, format, data, size);
    }
    void SetBoundTextureSampling(int filterMode, int levelCount, int wrap) override {
        SetBoundGLTextureSampling(filterMode, levelCount, wrap);
    }
    void DeleteTexture(uint32_t texture) override { DeleteGLTexture(texture); }
    uint32_t GetTextureSupport() override {
        GLRenderDevice* device = CurrentGLRenderDevice();
        // Without a device this reports no support at all, where the device operations below need
        // one to exist.
        uint32_t caps = device != nullptr ? device->caps.flags : 0;
        uint32_t support = 0;
        // The capability bits and the support bits are separate sets, so each is translated by
        // name. A new kind of texture support needs a line here besides its detection.
        if ((caps & kGLCapNonPowerOfTwo) != 0) support |= kTextureSupportNonPowerOfTwo;
        if ((caps & kGLCapS3TC) != 0) support |= kTextureSupportS3TC;
        if ((caps & kGLCapPVRTC) != 0) support |= kTextureSupportPVRTC;
        return support;
    }

    // The device pointer is used unchecked here and in the other device operations, so a GL device
    // must be current before any of them is called.
    void ApplyState() override { CurrentGLRenderDevice()->ApplyState(); }
    void DrawPrimitives(int primitiveType, int vertexCount, int indexCount, int indexBytes,
                        const void* indices) override {
        // Sends no pending state itself: the caller runs ApplyState first, or the draw uses what
        // GL held before.
        GLDrawPrimitives(primitiveType, vertexCount, indexCount, indexBytes, indices);
    }
    void Clear(int flags) override { CurrentGLRenderDevice()->Clear(flags); }
    void ResetTextureUnits() override { CurrentGLRenderDevice()->ResetTextureUnits(); }
    // Units are handed out in sequence from the last ResetTextureUnits. The result is null once
    // the units run out, so the caller must check it before setting a texture.
    TextureUnit* AllocTextureUnit(int samplerLocation) override {
        return CurrentGLRenderDevice()->AllocTextureUnit(samplerLocation);
    }
    void BindShadowMaps(int samplerLocation) override { CurrentGLRenderDevice()->BindShadowMaps(samplerLocation); }
    // The depth target may be unset, in which case the caller gets null instead of a texture
    // handle.
    TextureHandle* GetDepthTargetTexture() override {
        DepthRenderTexture* target = CurrentGLRenderDevice()->GetDepthTarget();
        return target != nullptr ? target->GetTexture() : nullptr;
    }
    // The game's device is always the window's.
    void BeginFrame() override { static_cast<SDLRenderDevice*>(CurrentRenderDevice)->BeginFrame(); }
    // The cast is not checked at run time. A current device that is not an SDLRenderDevice would
    // make this call undefined.
    void EndFrame() override { static_cast<SDLRenderDevice*>(CurrentRenderDevice)->EndFrame(); }
};

// Has static storage, so the installed pointer stays valid when a device is deleted and another is
// made.
GLRenderBackend g_glBackend;

}  // namespace

void InstallGLRenderBackend() { SetRenderBackend(&g_glBackend); }
