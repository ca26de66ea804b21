/*
 * Turns the render device's cached state into the values the committed shader program reads. The
 * three light uploads share one scheme: filter the device's list by its light mask, fill
 * fixed-size stack arrays, pad them to the program's limit, then send the arrays and a count. Of
 * all the groups, only the matrices look at dirty bits here; the others send their values on each
 * call. Material and fog colours also depend on the format of colour target 0, so they have to be
 * sent again when that changes between sRGB and linear.
 */
#include "engine/render/gl/ShaderConstants.h"

#include <cmath>

#include "engine/math/Matrix4.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderStats.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/render/gl/RenderTexture.h"

namespace {

// Size of the stack arrays below. A limit passed to the light functions must not exceed it, which
// is why UploadLights clamps each one first.
constexpr int kMaxLightsPerKind = 8;
constexpr float kSRGBGamma = 2.2f;

// The cast and the dereference are unchecked, so a shader must be committed before an upload comes
// through here.
GLShaderProgram& ProgramOf(GLRenderDevice& device) { return *static_cast<GLShaderProgram*>(device.committedShader); }

// OpenGL reports -1 for a uniform that is not active in the linked program. Testing it first
// spares filling arrays or multiplying matrices that would not be read.
bool Has(const GLShaderProgram& program, int uniform) { return program.uniformLocations[uniform] != -1; }

// Looks at colour target 0 alone; with no target there, colours are sent unconverted.
bool TargetIsSRGB(const GLRenderDevice& device) {
    const ColorRenderTexture* target = device.GetColorTarget(0);
    return target != nullptr && (target->format & kTextureFormatSRGB) != 0;
}

// Works in place on three components: 0.5 becomes about 0.218, while 0 and 1 stay as they are. A
// fourth component, such as the fog colour's, is not touched.
void ToLinear(float rgb[3]) {
    for (int i = 0; i < 3; ++i) rgb[i] = std::pow(rgb[i], kSRGBGamma);
}

void SetEntry(float* entry, float x, float y, float z, float w) {
    entry[0] = x;
    entry[1] = y;
    entry[2] = z;
    entry[3] = w;
}

// Diffuse and specular of a light as sent: colours scaled by the intensity.
void FillColors(float* diffuse, float* specular, const RenderLight& light, float diffuseW) {
    // The specular w goes out unscaled. The diffuse w is the caller's to use: point and
    // directional lights put the intensity there, spot lights the inner cone.
    float intensity = light.GetIntensity();
    const float* d = light.GetDiffuseColor();
    const float* s = light.GetSpecularColor();
    SetEntry(diffuse, d[0] * intensity, d[1] * intensity, d[2] * intensity, diffuseW);
    SetEntry(specular, s[0] * intensity, s[1] * intensity, s[2] * intensity, s[3]);
}

// Up to kMaxLightsPerKind lights of the list that the device's light mask lets through.
int CollectVisible(const DynArray<RenderLight*>& list, uint32_t lightMask, const RenderLight* out[]) {
    int count = 0;
    for (const RenderLight* light : list) {
        // Tested before the write, so out never receives more than eight entries. When more lights
        // pass the mask, the earliest in the list are kept.
        if (count == kMaxLightsPerKind) break;
        if ((static_cast<uint32_t>(light->GetLightMask()) & lightMask) != 0) out[count++] = light;
    }
    return count;
}

int Min(int a, int b) { return a < b ? a : b; }

// Sends limit entries however few lights are visible, so values from an earlier upload do not
// linger. With limit 4 and two visible lights, entries 0 and 1 are real, 2 and 3 are padding, and
// the count sent is 2.
void UploadPointLights(GLRenderDevice& device, GLShaderProgram& program, int limit) {
    const RenderLight* lights[kMaxLightsPerKind];
    int collected = CollectVisible(device.pointLights, device.lightMask, lights);
    if (Has(program, kUniformPointLightPosList)) {
        float positions[kMaxLightsPerKind][4];
        float diffuse[kMaxLightsPerKind][4];
        float specular[kMaxLightsPerKind][4];
        int n = Min(limit, collected);
        for (int i = 0; i < limit; ++i) {
            if (i >= n) {
                SetEntry(positions[i], 0, 0, 0, 0);
                SetEntry(diffuse[i], 0, 0, 0, 0);
                SetEntry(specular[i], 0, 0, 0, 1);
                continue;
            }
            // The list holds base pointers, so this cast relies on device.pointLights containing
            // nothing but PointLight objects.
            const PointLight& light = *static_cast<const PointLight*>(lights[i]);
            const Vector4& p = light.GetTransform().position;
            float range = light.GetRange();
            // The w component is the inverse square of the range: a range of 10 sends 0.01.
            SetEntry(positions[i], p.x, p.y, p.z, 1.0f / (range * range));
            FillColors(diffuse[i], specular[i], light, light.GetIntensity());
        }
        // The rows lie back to back in memory, so the first row's address stands for the whole
        // block of limit times four floats.
        program.SetVector4Array(kUniformPointLightPosList, positions[0], limit);
        program.SetVector4Array(kUniformPointLightDiffuseList, diffuse[0], limit);
        program.SetVector4Array(kUniformPointLightSpecList, specular[0], limit);
        program.SetInt(kUniformNumPointLights, n);
    }
    // Compares the whole list, before the light mask is applied, and does so even when the program
    // lacks the position uniform. The flag is set here but never cleared.
    if (device.pointLights.Num() > limit && CurrentRenderStats != nullptr) CurrentRenderStats->pointOverflow = 1;
}

void UploadSpotLights(GLRenderDevice& device, GLShaderProgram& program, int limit) {
    const RenderLight* lights[kMaxLightsPerKind];
    int collected = CollectVisible(device.spotLights, device.lightMask, lights);
    if (Has(program, kUniformSpotLightPosList)) {
        float positions[kMaxLightsPerKind][4];
        float directions[kMaxLightsPerKind][4];
        float diffuse[kMaxLightsPerKind][4];
        float specular[kMaxLightsPerKind][4];
        int n = Min(limit, collected);
        for (int i = 0; i < limit; ++i) {
            if (i >= n) {
                SetEntry(positions[i], 0, 0, 0, 0);
                SetEntry(directions[i], 0, 0, 0, 0);
                SetEntry(diffuse[i], 0, 0, 0, 0);
                SetEntry(specular[i], 0, 0, 0, 1);
                continue;
            }
            const SpotLight& light = *static_cast<const SpotLight*>(lights[i]);
            const Vector4& p = light.GetTransform().position;
            const Vector4& d = light.GetDirection();
            // Not squared, unlike the point lights' factor: a range of 10 sends 0.1.
            SetEntry(positions[i], p.x, p.y, p.z, 1.0f / light.GetRange());
            // The w component is the inverse of the difference between the two cone values, so
            // 0.75 and 0.5 send 4. The inner cone itself travels in the diffuse w.
            SetEntry(directions[i], d.x, d.y, d.z, 1.0f / (light.GetCone() - light.GetInnerCone()));
            FillColors(diffuse[i], specular[i], light, light.GetInnerCone());
        }
        program.SetVector4Array(kUniformSpotLightPosList, positions[0], limit);
        program.SetVector4Array(kUniformSpotLightDirList, directions[0], limit);
        program.SetVector4Array(kUniformSpotLightDiffuseList, diffuse[0], limit);
        program.SetVector4Array(kUniformSpotLightSpecList, specular[0], limit);
        program.SetInt(kUniformNumSpotLights, n);
    }
    if (device.spotLights.Num() > limit && CurrentRenderStats != nullptr) CurrentRenderStats->spotOverflow = 1;
}

void UploadDirectionalLights(GLRenderDevice& device, GLShaderProgram& program, int limit) {
    const RenderLight* lights[kMaxLightsPerKind];
    int collected = CollectVisible(device.directionalLights, device.lightMask, lights);
    if (Has(program, kUniformDirLightDirList)) {
        float directions[kMaxLightsPerKind][4];
        float diffuse[kMaxLightsPerKind][4];
        float specular[kMaxLightsPerKind][4];
        // Stays zero when none of the lights sent has a shadow map, and is uploaded all the same,
        // replacing the colour of an earlier caster.
        float shadowColor[4] = {0, 0, 0, 0};
        int casters = 0;
        int n = Min(limit, collected);
        for (int i = 0; i < limit; ++i) {
            if (i >= n) {
                SetEntry(directions[i], 0, 0, 0, 0);
                SetEntry(diffuse[i], 0, 0, 0, 0);
                SetEntry(specular[i], 0, 0, 0, 1);
                continue;
            }
            const RenderLight& light = *lights[i];
            const Vector4& d = light.GetDirection();
            SetEntry(directions[i], d.x, d.y, d.z, 0.0f);
            FillColors(diffuse[i], specular[i], light, light.GetIntensity());
            // Lights beyond the limit do not get here, so their shadow maps are ignored. The
            // matrix is sent at once and overwritten by a later caster, while the colour waits for
            // the end of the loop; both therefore come from the same light.
            if (light.HasShadowMap()) {
                // The last caster wins.
                program.SetMatrix(kUniformShadowMatrix, light.GetShadowMatrix());
                const float* c = light.GetShadowColor();
                SetEntry(shadowColor, c[0], c[1], c[2], c[3]);
                ++casters;
            }
        }
        program.SetVector4Array(kUniformDirLightDirList, directions[0], limit);
        program.SetVector4Array(kUniformDirLightDiffuseList, diffuse[0], limit);
        program.SetVector4Array(kUniformDirLightSpecList, specular[0], limit);
        program.SetVector4(kUniformShadowColor, shadowColor);
        program.SetInt(kUniformNumDirLights, n);
        program.SetFloat(kUniformHackAddToShadowMask, casters == 0 ? 1.0f : 0.0f);
    }
    if (device.directionalLights.Num() > limit && CurrentRenderStats != nullptr)
        CurrentRenderStats->directionalOverflow = 1;
}

}  // namespace

// The local matrix list and the local-to-projection product go out on each call, without regard to
// the dirty bits. The other matrices go out only when forced or when a matrix they depend on has
// changed.
void UploadMatrices(GLRenderDevice& device, bool forced) {
    GLShaderProgram& program = ProgramOf(device);
    bool view = forced || (device.dirty & kDirtyViewMatrix) != 0;
    bool projection = forced || (device.dirty & kDirtyProjection) != 0;
    if (Has(program, kUniformLocalMatrixList))
        program.SetMatrixArray(kUniformLocalMatrixList, device.worldMatrices, device.worldMatrixCount);
    if (view) {
        // The uniform named World takes the device's view matrix; the objects' own matrices go to
        // the local matrix list.
        program.SetMatrix(kUniformWorldMatrix, device.viewMatrix);
        Matrix4 inverse;
        Matrix4::InvertRigid(inverse, device.viewMatrix);
        // Elements 12 to 14 of the inverted view matrix are its translation, which is the camera's
        // position in world space.
        program.SetVector3(kUniformCameraPosition, &inverse.m[12]);
    }
    if (projection) program.SetMatrix(kUniformProjectionMatrix, device.projectionMatrix);
    if (Has(program, kUniformLocalToProjMatrix)) {
        Matrix4 localToView;
        Matrix4::MultiplyAffine(localToView, device.viewMatrix, device.worldMatrices[0]);
        // The full Multiply below reads all sixteen elements, so the ones that are constant in an
        // affine matrix are set to 0, 0, 0 and 1 first.
        localToView.m[3] = 0.0f;
        localToView.m[7] = 0.0f;
        localToView.m[11] = 0.0f;
        localToView.m[15] = 1.0f;
        Matrix4 localToProj;
        Matrix4::Multiply(localToProj, device.projectionMatrix, localToView);
        program.SetMatrix(kUniformLocalToProjMatrix, localToProj);
    }
    // The product contains both matrices, so a change of either one makes it stale.
    if (view || projection) {
        Matrix4 worldToProj;
        Matrix4::Multiply(worldToProj, device.projectionMatrix, device.viewMatrix);
        program.SetMatrix(kUniformWorldToProjMatrix, worldToProj);
    }
}

void UploadLights(GLRenderDevice& device) {
    GLShaderProgram& program = ProgramOf(device);
    // Variants never take more lights of a kind than the arrays hold.
    int pointLimit = Min(program.maxPointLights, kMaxLightsPerKind);
    int spotLimit = Min(program.maxSpotLights, kMaxLightsPerKind);
    int directionalLimit = Min(program.maxDirectionalLights, kMaxLightsPerKind);
    // A limit of 0 skips the kind altogether, its count uniform and overflow flag included.
    if (pointLimit >= 1) UploadPointLights(device, program, pointLimit);
    if (spotLimit >= 1) UploadSpotLights(device, program, spotLimit);
    if (directionalLimit >= 1) UploadDirectionalLights(device, program, directionalLimit);
    // Sent as stored: light and ambient colours get no conversion for an sRGB target, unlike the
    // material's.
    program.SetVector3(kUniformGlobalAmbient, device.globalAmbient);
    program.SetVector4(kUniformDirAmbientColor, device.dirAmbientColor);
}

void UploadUVTransforms(GLRenderDevice& device) {
    ProgramOf(device).SetMatrixArray(kUniformUVTransformList, device.uvTransforms, 2);
}

void UploadMaterialColors(GLRenderDevice& device) {
    float colors[3][3];
    const uint8_t* sources[3] = {device.materialAmbient, device.materialDiffuse, device.materialSpecular};
    bool srgb = TargetIsSRGB(device);
    for (int c = 0; c < 3; ++c) {
        // Scaled to the range 0 to 1 before the conversion, because the power curve keeps only
        // that range within its ends. A byte of 128 gives about 0.502, and about 0.22 for an sRGB
        // target.
        for (int i = 0; i < 3; ++i) colors[c][i] = static_cast<float>(sources[c][i]) / 255.0f;
        if (srgb) ToLinear(colors[c]);
    }
    GLShaderProgram& program = ProgramOf(device);
    program.SetVector3(kUniformAmbientColor, colors[0]);
    program.SetVector3(kUniformDiffuseColor, colors[1]);
    program.SetVector3(kUniformSpecularColor, colors[2]);
    program.SetFloat(kUniformSpecularExponent, device.specularExponent);
    program.SetFloat(kUniformMaterialAlpha, device.materialAlpha);
}

void UploadNamedParameters(GLShaderProgram& program, const DynArray<ShaderParameter>& list) {
    for (const ShaderParameter& parameter : list) {
        GLint location = program.GetUniformLocation(parameter.name);
        // Uniform4fv writes to the program in use, not to the one passed in, so the two must be
        // the same. If a name occurs twice in the list, the later value stands.
        if (location != -1) GLEntry.Uniform4fv(location, 1, parameter.value);
    }
}

void UploadFog(GLRenderDevice& device) {
    // A copy, because ToLinear works in place; converting the device's own colour would change it
    // again with each upload.
    float color[4] = {device.fogColor[0], device.fogColor[1], device.fogColor[2], device.fogColor[3]};
    float parameters[4] = {0, 0, 0, 0};
    // With fog off both parameters stay 0, yet the colour is still sent. A start of 10 and an end
    // of 60 give 10 and 0.02.
    if (device.fogEnabled) {
        parameters[0] = device.fogStart;
        parameters[1] = 1.0f / (device.fogEnd - device.fogStart);
    }
    if (TargetIsSRGB(device)) ToLinear(color);
    GLShaderProgram& program = ProgramOf(device);
    program.SetVector4(kUniformFogColor, color);
    program.SetVector4(kUniformFogParams, parameters);
}
