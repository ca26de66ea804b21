#pragma once
// The back-end-neutral half of the render device: a cache of all drawing
// state with one dirty word.
//
// Every setter compares the new value with the cached one and, only when it
// differs, stores it and sets its group's dirty bit; GL is touched only when
// the GL device applies the dirty groups before a draw or a clear. Floats
// compare with NearlyEqual, so changes within the engine's tolerance are not
// stored. There is one device; constructing it makes it CurrentRenderDevice.
// Fields may be read freely; change them only through the setters (the GL
// device, which derives from this, commits pending objects and clears the
// dirty word). Main thread only.

#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/render/ShaderParameter.h"

class IndexBuffer;
class Projection;
class RenderLight;
class ShaderVariant;
class VertexBuffer;
class VertexDeclaration;

// Bits of RenderDevice::dirty, one per group of state.
constexpr uint32_t kDirtyViewMatrix = 1u << 0;
constexpr uint32_t kDirtyWorldMatrices = 1u << 1;
constexpr uint32_t kDirtyProjection = 1u << 2;
constexpr uint32_t kDirtyShader = 1u << 3;
constexpr uint32_t kDirtyBlend = 1u << 4;
constexpr uint32_t kDirtyCull = 1u << 5;     // front face and cull mode
constexpr uint32_t kDirtyStreams = 1u << 6;  // vertex and index sources, scales
constexpr uint32_t kDirtyLights = 1u << 7;   // lights, light mask, ambient
constexpr uint32_t kDirtyLineWidth = 1u << 8;
constexpr uint32_t kDirtyDepthTest = 1u << 9;
constexpr uint32_t kDirtyDepthWrite = 1u << 10;
constexpr uint32_t kDirtyColorMask = 1u << 11;
constexpr uint32_t kDirtyParameters = 1u << 12;
constexpr uint32_t kDirtyPolygonOffset = 1u << 13;
constexpr uint32_t kDirtyMaterial = 1u << 14;
constexpr uint32_t kDirtyFog = 1u << 15;
constexpr uint32_t kDirtyAlphaTest = 1u << 16;
constexpr uint32_t kDirtyTargets = 1u << 17;
constexpr uint32_t kDirtyViewport = 1u << 18;
constexpr uint32_t kDirtyUVTransforms = 1u << 19;
constexpr uint32_t kDirtyDeclaration = 1u << 20;

constexpr int kMaxWorldMatrices = 48;

// Bits of RenderDevice::faceFlags.
constexpr uint32_t kFaceProjectionMirrored = 1u << 0;
constexpr uint32_t kFaceOffscreenTarget = 1u << 1;

class RenderDevice {
public:
    // Every dirty bit set, so that the first apply sends the whole state.
    RenderDevice();
    // Clears CurrentRenderDevice and frees the parameter and light lists.
    virtual ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    // GLSL programs are used: shaders not disabled and both shader versions
    // at least 1.
    bool IsShaderMode() const;
    bool IsInFrame() const { return inFrame; }
    // Only a switch for a back end without shaders.
    void DisableShaders() { shadersDisabled = true; }
    // Drops every shader, declaration and buffer reference and the client
    // pointers; the GL device also drops its units' textures. RenderShutdown
    // calls it, so that nothing outlives the resource database.
    virtual void ReleaseResources();

    // Matrices and viewport.
    void SetViewMatrix(const Matrix4& m);  // bits 0 and 7, compared bytewise
    // One world matrix; stored when the count was not 1 or the bytes differ.
    void SetWorldMatrix(const Matrix4& m);
    // count (1..48) matrices, stored without comparing.
    void SetWorldMatrices(const Matrix4* matrices, int count);
    // Always stored; the vertical axis is flipped while drawing off screen,
    // and a change of handedness also marks the face state.
    void SetProjection(const Projection& projection);
    // Pixels from the target's top-left corner; always marks the viewport.
    void SetViewport(int x, int y, int width, int height);
    // Used by the next clear; no dirty bit.
    void SetClearColor(const float rgba[4]);
    // index 0 or 1; stored when an element moves by 2^-19 or more.
    void SetUVTransform(int index, const Matrix4& m);

    // Vertex and index sources. Objects are never null; the device holds a
    // reference on each pending and committed one.
    void SetVertexDeclaration(VertexDeclaration* declaration);
    void SetVertexBuffer(VertexBuffer* buffer);
    // Vertices from client memory (not owned; valid until the draw).
    void SetClientVertices(const void* vertices, int byteSize);
    void SetIndexBuffer(IndexBuffer* buffer);
    void SetClientIndices(const void* indices);
    void SetPositionScale(float scale);
    // One scale for all sets; set is ignored.
    void SetTexCoordScale(int set, float scale);

    // Shader and named parameters. The device holds a reference on the owning
    // shader of the pending and the committed program.
    void SetShader(ShaderVariant* program);
    // Copied into the device's own list, always marking the parameters.
    void SetSceneParameters(const DynArray<ShaderParameter>& list);
    void SetMaterialParameters(const DynArray<ShaderParameter>& list);

    // Render states; codes as the GL device maps them.
    void SetBlendMode(int mode);  // 0-5
    void SetFrontFace(int face);  // 1 counter-clockwise, other clockwise
    void SetCullMode(int mode);   // 0-2
    void SetDepthTest(int test);  // 0-6
    void SetPolygonOffset(float factor, float units);
    void SetDepthWrite(bool enabled);
    void SetColorWriteMask(int mask);  // bits 0-3 red, green, blue, alpha
    // function 0-6; reference clamped to 0-255.
    void SetAlphaTest(int function, int reference);
    void SetLineWidth(float width);

    // Material colours: bytes red, green, blue, alpha.
    void SetMaterialAmbient(const uint8_t rgba[4]);
    void SetMaterialDiffuse(const uint8_t rgba[4]);
    void SetMaterialSpecular(const uint8_t rgba[4], float exponent);
    void SetMaterialAlpha(float alpha);
    // Ignored in shader mode.
    void SetFixedFunctionFlags(int flags);
    void SetLightMask(uint32_t mask);

    // Lights, ambient and fog. Lights are not owned and must outlive the
    // scene's flush. Lights too dim to see are ignored; a directional light
    // with a shadow map goes to the front of its list.
    void ClearLights();
    void AddLight(RenderLight* light);
    void SetGlobalAmbient(const float rgba[4]);
    void SetDirAmbientColor(const float rgba[4]);
    void SetFogEnabled(int enabled);
    // Stored always; marked only while fog is enabled.
    void SetFogRange(float start, float end);
    void SetFogColor(const float rgba[4]);

    Matrix4 viewMatrix;
    Matrix4 worldMatrices[kMaxWorldMatrices];
    int worldMatrixCount;
    Matrix4 projectionMatrix;
    VertexDeclaration* committedDeclaration;
    VertexDeclaration* pendingDeclaration;
    VertexBuffer* committedVertexBuffer;
    VertexBuffer* pendingVertexBuffer;
    const void* clientVertices;
    int clientVertexBytes;
    bool vertexBufferMode;  // vertices come from a buffer object
    IndexBuffer* committedIndexBuffer;
    IndexBuffer* pendingIndexBuffer;
    const void* clientIndices;
    bool indexBufferMode;
    float positionScale;
    float texCoordScale;
    Matrix4 uvTransforms[2];
    DynArray<RenderLight*> pointLights;
    DynArray<RenderLight*> spotLights;
    DynArray<RenderLight*> directionalLights;
    ShaderVariant* committedShader;
    ShaderVariant* pendingShader;
    DynArray<ShaderParameter> sceneParameters;
    DynArray<ShaderParameter> materialParameters;
    float globalAmbient[4];
    float dirAmbientColor[4];
    int fogEnabled;
    float fogStart;
    float fogEnd;
    float fogColor[4];
    float clearColor[4];
    uint8_t materialAmbient[4];
    uint8_t materialDiffuse[4];
    uint8_t materialSpecular[4];
    float specularExponent;
    float materialAlpha;
    int fixedFunctionFlags;
    uint32_t lightMask;
    int blendMode;
    int frontFace;
    uint32_t faceFlags;
    int cullMode;
    int depthTest;
    int colorWriteMask;
    int alphaTestFunction;
    int alphaReference;
    float polygonOffsetFactor;
    float polygonOffsetUnits;
    float lineWidth;
    bool depthWrite;
    uint32_t dirty;
    float viewport[4];  // x, y, width, height
    bool inFrame;       // set while a frame is open
    bool glErrorChecks;
    int vertexShaderMajor;
    int vertexShaderMinor;
    int pixelShaderMajor;
    int pixelShaderMinor;
    bool shadersDisabled;
    // Colour target 0 is not the display's colour buffer; kept by the GL
    // device whenever it changes the target, read by SetProjection.
    bool colorTargetOffscreen;
};

// The one device, or null before it is made and after it is gone.
extern RenderDevice* CurrentRenderDevice;
