#pragma once
// The seam between neutral render code and the graphics back end: buffer
// objects, the draw call, shader programs, texture objects, and the device
// operations that work on the back end's own state (targets, texture units,
// the frame). The back end installs itself when its device is made; a tool
// that loads render resources without a device installs it by hand. Main
// thread only.

#include <cstdint>

class IndexBuffer;
class ShaderResource;
class ShaderVariant;
class TextureHandle;
class TextureUnit;
class VertexBuffer;
class VertexDeclaration;

// Bits of the flags of Clear, the back end's and the GL device's.
constexpr int kClearColor = 1 << 0;
constexpr int kClearDepth = 1 << 1;

// Bits of RenderBackend::GetTextureSupport.
constexpr uint32_t kTextureSupportNonPowerOfTwo = 1u << 0;
constexpr uint32_t kTextureSupportS3TC = 1u << 1;
constexpr uint32_t kTextureSupportPVRTC = 1u << 2;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    // A static buffer of vertexCount x the declaration's stride bytes of
    // data, made the device's pending vertex buffer; takes over the caller's
    // reference on declaration. One reference for the caller.
    virtual VertexBuffer* CreateVertexBuffer(const void* data, int vertexCount, VertexDeclaration* declaration,
                                             uint32_t flags) = 0;
    // A static buffer of count indices of dataType (a VertexDataType code;
    // a bad one is fatal), made the device's pending index buffer.
    virtual IndexBuffer* CreateIndexBuffer(const void* data, int count, int dataType, uint32_t flags) = 0;

    // The program of a shader file's variant record (sources inside
    // fileData), or null after logging why it failed.
    virtual ShaderVariant* BuildShaderProgram(ShaderResource* shader, int id, const uint8_t* record,
                                              const uint8_t* fileData) = 0;

    // Texture objects, all on the 2D binding of the active unit; formats are
    // TextureFormat codes.
    virtual uint32_t GetBoundTexture() = 0;
    virtual void BindTexture(uint32_t texture) = 0;
    // A new texture, bound, with levelCount levels.
    virtual uint32_t CreateBoundTexture(int levelCount) = 0;
    // Rows packed without padding.
    virtual void UploadBoundTextureLevel(int level, int width, int height, int format, const void* pixels) = 0;
    // Compressed data (S3TC, PVRTC) of size bytes as it is.
    virtual void UploadBoundCompressedTextureLevel(int level, int width, int height, int format, const void* data,
                                                   int size) = 0;
    // Filter mode 0-3 (another is fatal); wrap non-zero repeats.
    virtual void SetBoundTextureSampling(int filterMode, int levelCount, int wrap) = 0;
    // 0 is ignored.
    virtual void DeleteTexture(uint32_t texture) = 0;
    // kTextureSupport bits of the device; 0 without a device.
    virtual uint32_t GetTextureSupport() = 0;

    // The device's: sends the dirty state; every draw calls it first.
    virtual void ApplyState() = 0;
    // Primitive type 2 draws indexCount indices of indexBytes each from
    // indices (null: the bound index buffer); other types draw vertexCount
    // vertices.
    virtual void DrawPrimitives(int primitiveType, int vertexCount, int indexCount, int indexBytes,
                                const void* indices) = 0;
    // kClearColor and/or kClearDepth on the current targets.
    virtual void Clear(int flags) = 0;
    // The units of the coming draw start again at 0.
    virtual void ResetTextureUnits() = 0;
    // The next unit for a sampler location, or null when all are taken.
    virtual TextureUnit* AllocTextureUnit(int samplerLocation) = 0;
    // The shadow maps of the leading directional lights on units.
    virtual void BindShadowMaps(int samplerLocation) = 0;
    // The texture of the current depth target, or null without one.
    virtual TextureHandle* GetDepthTargetTexture() = 0;
    // Presents the previous frame and opens this one; closes it.
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
};

// The installed back end; fatal "render: no render back end" before one is.
RenderBackend& CurrentRenderBackend();
// Not owned; it must outlive every use. Null uninstalls.
void SetRenderBackend(RenderBackend* backend);
