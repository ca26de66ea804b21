/*
 * Caches the matrices, render states, material, ambient and fog values of the next draw and marks
 * which groups of them have to be sent again. Most setters return early when nothing changed, so
 * callers may set state freely before each draw. Some setters depend on other state: shader mode
 * decides whether a world matrix also marks the lights, and fog range and colour are marked only
 * while fog is on. Set the colour target before the projection, because the off-screen flip is
 * fixed when the projection is stored.
 */
#include "engine/render/RenderDevice.h"

#include <cassert>
#include <cstring>

#include "engine/math/FloatCompare.h"
#include "engine/math/Projection.h"

RenderDevice* CurrentRenderDevice = nullptr;

namespace {

// Callers pass the stored values as one side, so a slow drift is still picked up once its sum
// leaves the tolerance.
bool FloatsNearlyEqual(const float* a, const float* b, int count) {
    for (int i = 0; i < count; ++i)
        if (!NearlyEqual(a[i], b[i])) return false;
    return true;
}

void SetFloats(float* out, const float* in, int count) {
    for (int i = 0; i < count; ++i) out[i] = in[i];
}

}  // namespace

// A setter given a value equal to one of these defaults returns without marking anything, so the
// defaults depend on dirty starting with all bits set to be sent. The shader versions start at 0,
// which keeps IsShaderMode false until they are filled in.
RenderDevice::RenderDevice()
    : worldMatrixCount(1),
      committedDeclaration(nullptr),
      pendingDeclaration(nullptr),
      committedVertexBuffer(nullptr),
      pendingVertexBuffer(nullptr),
      clientVertices(nullptr),
      clientVertexBytes(0),
      vertexBufferMode(false),
      committedIndexBuffer(nullptr),
      pendingIndexBuffer(nullptr),
      clientIndices(nullptr),
      indexBufferMode(false),
      positionScale(1.0f),
      texCoordScale(1.0f),
      committedShader(nullptr),
      pendingShader(nullptr),
      globalAmbient{0.3f, 0.3f, 0.3f, 1.0f},
      dirAmbientColor{0.0f, 0.0f, 0.0f, 0.0f},
      fogEnabled(0),
      fogStart(0.0f),
      fogEnd(0.0f),
      fogColor{0.0f, 0.0f, 0.0f, 0.0f},
      clearColor{0.0f, 0.0f, 0.0f, 0.0f},
      materialAmbient{255, 255, 255, 255},
      materialDiffuse{255, 255, 255, 255},
      materialSpecular{255, 255, 255, 255},
      specularExponent(1.0f),
      materialAlpha(1.0f),
      fixedFunctionFlags(0),
      lightMask(0xFFFFFFFFu),
      blendMode(0),
      frontFace(0),
      faceFlags(0),
      cullMode(1),
      depthTest(1),
      colorWriteMask(15),
      alphaTestFunction(0),
      alphaReference(0),
      polygonOffsetFactor(0.0f),
      polygonOffsetUnits(0.0f),
      lineWidth(1.0f),
      depthWrite(true),
      dirty(0xFFFFFFFFu),
      viewport{0.0f, 0.0f, 0.0f, 0.0f},
      inFrame(false),
      glErrorChecks(false),
      vertexShaderMajor(0),
      vertexShaderMinor(0),
      pixelShaderMajor(0),
      pixelShaderMinor(0),
      shadersDisabled(false),
      colorTargetOffscreen(false) {
    CurrentRenderDevice = this;
}

// Inside this destructor the virtual call runs this class's ReleaseResources, not an override, so
// a derived class has to release its own resources in its own destructor.
RenderDevice::~RenderDevice() {
    // The GL device releases first; a device without one must not leak.
    ReleaseResources();
    // A second device made in a test must not lose its place to the first.
    if (CurrentRenderDevice == this) CurrentRenderDevice = nullptr;
}

bool RenderDevice::IsShaderMode() const { return !shadersDisabled && vertexShaderMajor >= 1 && pixelShaderMajor >= 1; }

void RenderDevice::SetViewMatrix(const Matrix4& m) {
    if (std::memcmp(&viewMatrix, &m, sizeof(Matrix4)) == 0) return;
    viewMatrix = m;
    // Lights are uploaded in view space.
    dirty |= kDirtyViewMatrix | kDirtyLights;
}

void RenderDevice::SetWorldMatrix(const Matrix4& m) {
    // The count is tested too: after a set of 20 matrices, a single matrix equal to
    // worldMatrices[0] must still be stored so that the count drops to 1. The bytewise test treats
    // 0.0 and -0.0 as different, which costs only a repeated upload.
    if (worldMatrixCount == 1 && std::memcmp(&worldMatrices[0], &m, sizeof(Matrix4)) == 0) return;
    worldMatrices[0] = m;
    worldMatrixCount = 1;
    dirty |= kDirtyWorldMatrices;
    if (!IsShaderMode()) dirty |= kDirtyLights;
}

void RenderDevice::SetWorldMatrices(const Matrix4* matrices, int count) {
    assert(count >= 1 && count <= kMaxWorldMatrices);
    // Where asserts are compiled out, 60 matrices are cut to the first 48, and a count of 0 or
    // less leaves the earlier set in place. Slots past the new count keep old matrices, so readers
    // must stop at worldMatrixCount.
    if (count > kMaxWorldMatrices) count = kMaxWorldMatrices;
    if (count < 1) return;
    std::memcpy(worldMatrices, matrices, sizeof(Matrix4) * static_cast<size_t>(count));
    worldMatrixCount = count;
    dirty |= kDirtyWorldMatrices;
    if (!IsShaderMode()) dirty |= kDirtyLights;
}

void RenderDevice::SetProjection(const Projection& projection) {
    // Each call starts again from the caller's unflipped matrix, so repeated calls do not undo the
    // flip.
    projectionMatrix = projection.matrix;
    if (colorTargetOffscreen) {
        // Textures are read bottom row first: flip so they read upright.
        projectionMatrix.m[1] = -projectionMatrix.m[1];
        // Elements 1, 5, 9 and 13 together produce clip-space y in GL's column-major layout, so
        // all four must change sign.
        projectionMatrix.m[5] = -projectionMatrix.m[5];
        projectionMatrix.m[9] = -projectionMatrix.m[9];
        projectionMatrix.m[13] = -projectionMatrix.m[13];
    }
    // An odd number of negative signs reverses the winding: (-1, 1, 1) gives -1 and is mirrored,
    // (-1, -1, 1) gives 1 and is not. The off-screen flip above is not counted in this bit.
    bool mirrored = projection.signX * projection.signY * projection.signZ < 0.0f;
    bool wasMirrored = (faceFlags & kFaceProjectionMirrored) != 0;
    if (mirrored != wasMirrored) {
        // The two differ here, so toggling the bit makes it equal to mirrored.
        faceFlags ^= kFaceProjectionMirrored;
        dirty |= kDirtyProjection | kDirtyCull;
    } else {
        dirty |= kDirtyProjection;
    }
}

void RenderDevice::SetViewport(int x, int y, int width, int height) {
    viewport[0] = static_cast<float>(x);
    viewport[1] = static_cast<float>(y);
    viewport[2] = static_cast<float>(width);
    viewport[3] = static_cast<float>(height);
    dirty |= kDirtyViewport;
}

void RenderDevice::SetClearColor(const float rgba[4]) { SetFloats(clearColor, rgba, 4); }

void RenderDevice::SetUVTransform(int index, const Matrix4& m) {
    assert(index == 0 || index == 1);
    if (index != 0 && index != 1) return;
    Matrix4& current = uvTransforms[index];
    for (int i = 0; i < 16; ++i) {
        // One element out of tolerance copies the whole matrix, so the cached one never mixes
        // elements of two transforms.
        if (!NearlyZero(current.m[i] - m.m[i])) {
            current = m;
            dirty |= kDirtyUVTransforms;
            return;
        }
    }
}

void RenderDevice::SetBlendMode(int mode) {
    if (mode == blendMode) return;
    blendMode = mode;
    dirty |= kDirtyBlend;
}

void RenderDevice::SetFrontFace(int face) {
    if (face == frontFace) return;
    frontFace = face;
    dirty |= kDirtyCull;
}

void RenderDevice::SetCullMode(int mode) {
    if (mode == cullMode) return;
    cullMode = mode;
    dirty |= kDirtyCull;
}

void RenderDevice::SetDepthTest(int test) {
    if (test == depthTest) return;
    depthTest = test;
    dirty |= kDirtyDepthTest;
}

void RenderDevice::SetPolygonOffset(float factor, float units) {
    if (NearlyEqual(factor, polygonOffsetFactor) && NearlyEqual(units, polygonOffsetUnits)) return;
    polygonOffsetFactor = factor;
    polygonOffsetUnits = units;
    dirty |= kDirtyPolygonOffset;
}

void RenderDevice::SetDepthWrite(bool enabled) {
    if (enabled == depthWrite) return;
    depthWrite = enabled;
    dirty |= kDirtyDepthWrite;
}

void RenderDevice::SetColorWriteMask(int mask) {
    if (mask == colorWriteMask) return;
    colorWriteMask = mask;
    dirty |= kDirtyColorMask;
}

void RenderDevice::SetAlphaTest(int function, int reference) {
    // Clamping comes before the comparison, so a reference of 300 is stored as 255 and passing 300
    // again counts as no change.
    if (reference < 0) reference = 0;
    if (reference > 255) reference = 255;
    if (function == alphaTestFunction && reference == alphaReference) return;
    alphaTestFunction = function;
    alphaReference = reference;
    dirty |= kDirtyAlphaTest;
}

void RenderDevice::SetLineWidth(float width) {
    if (NearlyEqual(width, lineWidth)) return;
    lineWidth = width;
    dirty |= kDirtyLineWidth;
}

void RenderDevice::SetMaterialAmbient(const uint8_t rgba[4]) {
    if (std::memcmp(materialAmbient, rgba, 4) == 0) return;
    std::memcpy(materialAmbient, rgba, 4);
    dirty |= kDirtyMaterial;
}

void RenderDevice::SetMaterialDiffuse(const uint8_t rgba[4]) {
    if (std::memcmp(materialDiffuse, rgba, 4) == 0) return;
    std::memcpy(materialDiffuse, rgba, 4);
    dirty |= kDirtyMaterial;
}

void RenderDevice::SetMaterialSpecular(const uint8_t rgba[4], float exponent) {
    if (std::memcmp(materialSpecular, rgba, 4) == 0 && NearlyEqual(exponent, specularExponent)) return;
    std::memcpy(materialSpecular, rgba, 4);
    specularExponent = exponent;
    dirty |= kDirtyMaterial;
}

void RenderDevice::SetMaterialAlpha(float alpha) {
    if (NearlyEqual(alpha, materialAlpha)) return;
    materialAlpha = alpha;
    dirty |= kDirtyMaterial;
}

void RenderDevice::SetFixedFunctionFlags(int flags) {
    if (IsShaderMode() || flags == fixedFunctionFlags) return;
    // XOR leaves the bits that differ: going from 5 to 6 gives 3, which marks lights and fog but
    // not the streams. Bits 2 and 3 share the streams mark, and a change in higher bits is stored
    // without marking anything.
    int changed = flags ^ fixedFunctionFlags;
    if (changed & 1) dirty |= kDirtyLights;
    if (changed & 2) dirty |= kDirtyFog;
    if (changed & 0xC) dirty |= kDirtyStreams;
    fixedFunctionFlags = flags;
}

void RenderDevice::SetLightMask(uint32_t mask) {
    if (mask == lightMask) return;
    lightMask = mask;
    dirty |= kDirtyLights;
}

void RenderDevice::SetGlobalAmbient(const float rgba[4]) {
    if (FloatsNearlyEqual(globalAmbient, rgba, 4)) return;
    SetFloats(globalAmbient, rgba, 4);
    dirty |= kDirtyLights;
}

void RenderDevice::SetDirAmbientColor(const float rgba[4]) {
    if (FloatsNearlyEqual(dirAmbientColor, rgba, 4)) return;
    SetFloats(dirAmbientColor, rgba, 4);
    dirty |= kDirtyLights;
}

void RenderDevice::SetFogEnabled(int enabled) {
    if (enabled == fogEnabled) return;
    // Turning fog on marks the group, which is what gets a range or colour stored while fog was
    // off sent.
    fogEnabled = enabled;
    dirty |= kDirtyFog;
}

void RenderDevice::SetFogRange(float start, float end) {
    if (NearlyEqual(start, fogStart) && NearlyEqual(end, fogEnd)) return;
    fogStart = start;
    fogEnd = end;
    // Fog state is sent as a whole when fog is turned on.
    if (fogEnabled) dirty |= kDirtyFog;
}

void RenderDevice::SetFogColor(const float rgba[4]) {
    if (FloatsNearlyEqual(fogColor, rgba, 4)) return;
    SetFloats(fogColor, rgba, 4);
    if (fogEnabled) dirty |= kDirtyFog;
}
