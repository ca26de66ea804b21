#pragma once
// Everything besides geometry that a draw needs: a shader, up to four
// textures on the shader's samplers, colours, fixed-function states, named
// shader parameters, shadow flags and a light mask.
//
// Materials are reference-counted and shared by model parts, scene nodes,
// menus, effects and game code. The binding of the shader to each vertex
// layout a material is drawn with is cached on it, so that a draw never
// searches variants. Main thread only.

#include <cstddef>
#include <cstdint>

#include "engine/core/DynArray.h"
#include "engine/core/RefCounted.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/MaterialTexture.h"
#include "engine/render/ShaderBinding.h"
#include "engine/render/ShaderParameterList.h"

class ShaderResource;
class ShaderVariant;
class TextureHandle;
class VertexDeclaration;

// Bits of Material::flags.
constexpr int kMaterialCastsShadows = 16;
constexpr int kMaterialReceivesShadows = 32;

// Blend modes: 0 off; 1 alpha, 1 - alpha; 2 alpha, one; 3 one, 1 - alpha;
// 4 and 5 zero, source colour (5 also writes depth and sorts with the
// alpha-tested draws). Cull modes: 0 none, 1 back, 2 front. Depth test and
// alpha test codes: 0 off, 1 less, 2 less or equal, 3 equal, 4 greater,
// 5 greater or equal, 6 not equal. Depth write: 0 auto, 1 off, 2 on.
constexpr int kBlendOff = 0;
constexpr int kBlendMultiplyDepth = 5;
constexpr int kCullFront = 2;
constexpr int kDepthWriteAuto = 0;
constexpr int kDepthWriteOff = 1;
constexpr int kDepthWriteOn = 2;

class Material : public RefCounted {
public:
    // The defaults: white colours, exponent and alpha 1, blending off, back
    // faces culled, colour mask 15, depth write auto, depth test 2, no alpha
    // test, no polygon offset, line width 1, flags 48 (casts and receives
    // shadows), light mask -1. One new reference on the shader.
    explicit Material(ShaderResource* shader);
    // Releases the shader, every binding, then the textures of slots 3 to 0.
    ~Material() override;

    // A material on the shader with that blend mode; one reference for the caller.
    static Material* CreateForShader(ShaderResource* shader, int blendMode);
    // The same on the shader of that name (loaded without waiting).
    static Material* CreateFromShaderFile(const char* shaderName, int blendMode);
    // A material on TextureShader with slot 0 on its sampler "color" holding
    // the handle (new reference). Fatal when the shader has no such sampler.
    static Material* CreateFromTexture(TextureHandle* texture, int blendMode);
    // For the extensions "qztex", "png" and "tga" (any case) a material on
    // TextureShader with the texture of that path on "color", blending off;
    // null for any other path.
    static Material* CreateFromTextureFile(const char* path);
    // The record's shader (loaded and waited for; a missing one gives the
    // error shader), then SetFromRecord. The record is checked before
    // anything is loaded or made: fatal as ReadMaterialRecord, "Material: %s
    // is not a shader (in %s)" for a shader name of another type and
    // "Material: %s is not a texture (in %s)" for such a texture name.
    static Material* CreateFromRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize,
                                      const char* fileName);

    // A new material with the same shader, parameters, slots, states and
    // bindings, each reference taken anew.
    Material* Clone() const;
    // The shader and the texture of every used slot are loaded and ready.
    bool IsLoaded() const;

    void SetBlendMode(int mode) { blendMode = mode; }
    void SetCullMode(int mode) { cullMode = mode; }
    void SetColorMask(int mask) { colorMask = mask; }
    void SetDepthWrite(int mode) { depthWrite = mode; }
    void SetDepthTest(int test) { depthTest = test; }
    void SetLineWidth(float width) { lineWidth = width; }
    void SetAmbientColor(uint32_t rgba) { ambientColor = rgba; }
    void SetDiffuseColor(uint32_t rgba) { diffuseColor = rgba; }
    void SetAlpha(float value) { alpha = value; }
    void SetLightMask(int mask) { lightMask = mask; }
    void SetPolygonOffset(float factor, float units) {
        polygonOffsetFactor = factor;
        polygonOffsetUnits = units;
    }
    void SetSpecular(uint32_t rgba, float exponent) {
        specularColor = rgba;
        specularExponent = exponent;
    }
    void SetParameter(const char* name, const float value[4]) { parameters.Set(name, value); }

    // The next free slot, counted as used. Fatal "Material: no texture slot
    // left in a material of shader %s" when all four are taken.
    MaterialTexture* AddTexture();

    // Colours, states, flags and light mask from the record, then a slot for
    // each of the shader's samplers from the texture records, then the
    // parameter records in order. Fatal as ReadMaterialRecord.
    void SetFromRecord(const uint8_t* record, const uint8_t* blob, size_t blobSize, const char* fileName);
    // One slot per sampler of the shader, in the shader's order: the texture
    // of the first record naming that sampler, NullTextureHandle when none
    // does or it names "" or "NULL" (any case). Samplers past the fourth
    // have no slot and are ignored, as bindings ignore them.
    void BindTexturesFromRecords(const MaterialRecordData& data);

    // The binding to draw a geometry of that declaration with; the shadow-map
    // shader's in a shadow pass. Cached in the material's list.
    ShaderBinding* GetBinding(VertexDeclaration* declaration);
    // The binding of ShadowMapShader for that declaration.
    ShaderBinding* GetShadowBinding(VertexDeclaration* declaration);
    // The variant Apply will draw with.
    ShaderVariant* SelectVariant(const ShaderBinding* binding) const;
    // Hands the state of one draw to the render device.
    void Apply(const ShaderBinding* binding);

    // Depth writing as Apply sets it: auto writes for blend mode 0 or 5 or
    // with an alpha test.
    bool WritesDepth() const;
    // Blending off, no alpha test and flag 32: the material may use the
    // shadow variant.
    bool MayReceiveShadows() const;

    ShaderResource* shader;  // holds a reference
    ShaderParameterList parameters;
    DynArray<ShaderBinding*> bindings;  // a reference on each
    MaterialTexture textures[kMaterialTextureSlots];
    int textureCount;
    uint32_t ambientColor;  // packed RGBA, red in the lowest byte
    uint32_t diffuseColor;
    uint32_t specularColor;
    float specularExponent;
    float alpha;
    int blendMode;
    int cullMode;
    int colorMask;
    int depthWrite;
    int depthTest;
    int alphaTest;
    int alphaReference;
    float polygonOffsetFactor;
    float polygonOffsetUnits;
    float lineWidth;
    int flags;
    int lightMask;

private:
    ShaderBinding* FindOrMakeBinding(ShaderResource* bindingShader, VertexDeclaration* declaration);
};
