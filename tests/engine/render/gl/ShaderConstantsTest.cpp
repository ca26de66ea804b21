// The uploads of the device's cached values into a program's uniforms,
// read back from GL: matrices, the three light kinds with their limits and
// fill values, shadow casters, material colours, fog, named parameters and
// the sRGB conversion; and which groups an apply sends.

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/render/RenderLight.h"
#include "engine/render/RenderStats.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/gl/GLCapabilities.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/render/gl/ShaderConstants.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/engine/render/gl/GLCallRecorder.h"
#include "tests/engine/render/gl/GLTestProgram.h"
#include "tests/support/GLTestWindow.h"

namespace {

// Every standard uniform in use, so that none is optimised away.
const char kEveryUniformVertex[] = R"(#version 120
uniform mat4 sWorldMatrix;
uniform mat4 sProjectionMatrix;
uniform mat4 sLocalToProjMatrix;
uniform mat4 sWorldToProjMatrix;
uniform vec3 sCameraPosition;
uniform vec4 sPointLightPosList[8];
uniform vec4 sPointLightDiffuseList[8];
uniform vec4 sPointLightSpecList[8];
uniform int sNumPointLights;
uniform vec4 sSpotLightPosList[8];
uniform vec4 sSpotLightDirList[8];
uniform vec4 sSpotLightDiffuseList[8];
uniform vec4 sSpotLightSpecList[8];
uniform int sNumSpotLights;
uniform vec4 sDirLightDirList[8];
uniform vec4 sDirLightDiffuseList[8];
uniform vec4 sDirLightSpecList[8];
uniform int sNumDirLights;
uniform float sHackAddToShadowMask;
uniform mat4 sShadowMatrix;
uniform vec4 sShadowColor;
uniform vec3 sGlobalAmbient;
uniform vec4 sDirAmbientColor;
uniform vec3 sAmbientColor;
uniform vec3 sDiffuseColor;
uniform vec3 sSpecularColor;
uniform float sSpecularExponent;
uniform float sMaterialAlpha;
uniform vec4 sFogColor;
uniform vec4 sFogParams;
uniform vec4 sceneTint;
uniform vec4 materialGlow;
attribute vec4 vPosition;
varying vec4 fColor;
void main() {
    vec4 s = vec4(0.0);
    for (int i = 0; i < 8; ++i) {
        s += sPointLightPosList[i] + sPointLightDiffuseList[i] + sPointLightSpecList[i];
        s += sSpotLightPosList[i] + sSpotLightDirList[i] + sSpotLightDiffuseList[i] + sSpotLightSpecList[i];
        s += sDirLightDirList[i] + sDirLightDiffuseList[i] + sDirLightSpecList[i];
    }
    s += vec4(float(sNumPointLights + sNumSpotLights + sNumDirLights), sHackAddToShadowMask, sSpecularExponent,
              sMaterialAlpha);
    s += sShadowColor + sDirAmbientColor + sFogColor + sFogParams + sceneTint + materialGlow;
    s.xyz += sCameraPosition + sGlobalAmbient + sAmbientColor + sDiffuseColor + sSpecularColor;
    gl_Position = sLocalToProjMatrix * vPosition + sWorldToProjMatrix * s + sProjectionMatrix * sWorldMatrix * s +
                  sShadowMatrix * s;
    fColor = s;
}
)";

// Passes the vertex shader's sum on to the output. If nothing read that varying, the linker could
// drop it together with the uniforms that go into it.
const char kColorFragment[] = R"(#version 120
varying vec4 fColor;
void main() {
    gl_FragColor = fColor;
}
)";

// Both are filled in by RunConstants, in the child and before the body runs. The helpers below
// cannot be called outside it.
PFNGLGETUNIFORMFVPROC g_getUniformfv;
PFNGLGETUNIFORMIVPROC g_getUniformiv;

// The floats of a uniform (an array element as "name[i]").
std::vector<float> Uniform(const GLShaderProgram* program, const char* name, int count) {
    // GL writes as many floats as the uniform has, up to 16 for a matrix, whatever the caller asks
    // for. The buffer therefore starts at full size and is cut to the count afterwards. The -99
    // filler keeps an unwritten value from passing for a zero.
    std::vector<float> values(16, -99.0f);
    GLint location = GLEntry.GetUniformLocation(program->program, name);
    // GL gives -1 for a name the linked program does not use. The filler values go back to the
    // caller, so the comparison fails as well.
    if (location == -1) {
        std::printf("FAIL uniform %s not found\n", name);
        return values;
    }
    g_getUniformfv(program->program, location, values.data());
    values.resize(count);
    return values;
}

int UniformInt(const GLShaderProgram* program, const char* name) {
    GLint value = -99;
    g_getUniformiv(program->program, GLEntry.GetUniformLocation(program->program, name), &value);
    return value;
}

bool Near(float a, float b) { return std::fabs(a - b) < 1e-5f; }

// The length of the expected list decides how many floats are compared, so a short list leaves the
// rest of the uniform unseen. The first difference is reported and ends the comparison.
void ExpectUniform(const GLShaderProgram* program, const char* name, std::vector<float> expected) {
    std::vector<float> actual = Uniform(program, name, static_cast<int>(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        if (!Near(actual[i], expected[i])) {
            std::printf("FAIL %s[%zu] is %g, not %g\n", name, i, static_cast<double>(actual[i]),
                        static_cast<double>(expected[i]));
            return;
        }
    }
}

void ExpectMatrix(const GLShaderProgram* program, const char* name, const Matrix4& m) {
    // The 16 floats are compared in memory order without transposing: the matrix is stored by
    // columns, as GL returns it, with the translation in elements 12 to 14.
    ExpectUniform(program, name, std::vector<float>(m.m, m.m + 16));
}

// A program with every uniform, committed on the device, the light limits given.
GLShaderProgram* Commit(GLRenderDevice* device, int points, int spots, int directionals) {
    // This takes the place of the device's own commit. The program is bound and named as the
    // committed one, so a test can call one upload function at a time without ApplyState sending
    // the others first.
    GLShaderProgram* program = BuildTestProgram(kEveryUniformVertex, kColorFragment, 1);
    if (program == nullptr) return nullptr;
    // The limits are set by hand and decide how many slots of each light array the upload fills. 0
    // leaves that kind out of the test.
    program->maxPointLights = points;
    program->maxSpotLights = spots;
    program->maxDirectionalLights = directionals;
    program->Use();
    device->committedShader = program;
    return program;
}

void Uncommit(GLRenderDevice* device, GLShaderProgram* program) {
    // The device lets go of the program before it is deleted, so it is not left with a pointer to
    // freed memory.
    device->committedShader = nullptr;
    delete program;
}

void RunConstants(const std::function<void(GLRenderDevice*)>& body) {
    ExpectCleanGLRun(RunWithGL([&] {
        // The lookup happens inside the child because it needs the GL context that RunWithGL has
        // made there.
        g_getUniformfv = reinterpret_cast<PFNGLGETUNIFORMFVPROC>(SDL_GL_GetProcAddress("glGetUniformfv"));
        g_getUniformiv = reinterpret_cast<PFNGLGETUNIFORMIVPROC>(SDL_GL_GetProcAddress("glGetUniformiv"));
        body(CurrentGLRenderDevice());
    }));
}

// Stands in for the shadow pass, which hands a light its map and matrix.
class ShadowedDirectional : public DirectionalLight {
public:
    explicit ShadowedDirectional(const Vector4& direction) : DirectionalLight(direction) {}
    void GiveShadowMap(const Matrix4& matrix) {
        // A handle around no texture is enough: what counts is that the light has a map at all,
        // and these tests read uniforms without drawing with it.
        m_shadowMap = new TextureHandle(nullptr);
        m_shadowMatrix = matrix;
    }
};

PointLight* Point(float x, float range, float intensity, int32_t mask) {
    // y and z are fixed at 2 and 3, so the x value alone tells which light ended up in a slot.
    PointLight* light = new PointLight(Vector4(x, 2.0f, 3.0f, 1.0f), range);
    light->SetDiffuseColor(1.0f, 0.5f, 0.25f);
    light->SetSpecularColor(0.5f, 0.5f, 1.0f, 0.75f);
    light->SetIntensity(intensity);
    light->SetLightMask(mask);
    return light;
}

}  // namespace

TEST(ShaderConstantsTest, PointLightsFillUpToTheLimit) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        // Room for four lights, of which two will be sent, so both the filled slots and the
        // leftover ones can be read back.
        GLShaderProgram* program = Commit(device, 4, 0, 0);
        if (program == nullptr) return;
        PointLight* first = Point(1.0f, 2.0f, 2.0f, 1);
        PointLight* hidden = Point(5.0f, 2.0f, 2.0f, 4);  // shares no bit with the device's mask
        PointLight* second = Point(7.0f, 4.0f, 0.5f, 3);
        device->pointLights.Append(first);
        device->pointLights.Append(hidden);
        device->pointLights.Append(second);
        // A light is sent when its mask shares a bit with this one. With 3, the masks 1 and 3
        // pass, while 4 & 3 is 0 and that light is skipped.
        device->lightMask = 3;
        UploadLights(*device);
        // The hidden light leaves no gap: the count is 2, and the third light of the list moves up
        // to slot 1.
        GL_CHECK_EQ(UniformInt(program, "sNumPointLights"), 2);
        // The fourth value is one over the range squared: range 2 gives 0.25, and range 4 gives
        // 1/16 below.
        ExpectUniform(program, "sPointLightPosList[0]", {1, 2, 3, 0.25f});
        ExpectUniform(program, "sPointLightPosList[1]", {7, 2, 3, 1.0f / 16});
        // The colour goes out multiplied by the intensity: 1, 0.5 and 0.25 times 2 give 2, 1 and
        // 0.5.
        ExpectUniform(program, "sPointLightDiffuseList[0]", {2, 1, 0.5f, 2});
        // An intensity of 0.5 halves the three specular colours, but the fourth value stays 0.75
        // as it was set.
        ExpectUniform(program, "sPointLightSpecList[1]", {0.25f, 0.25f, 0.5f, 0.75f});
        // Slots between the count and the limit are overwritten with black, so a shader that loops
        // up to its limit adds nothing for them. The specular entry is the odd one, with 1 as its
        // fourth value.
        ExpectUniform(program, "sPointLightPosList[2]", {0, 0, 0, 0});
        ExpectUniform(program, "sPointLightDiffuseList[3]", {0, 0, 0, 0});
        ExpectUniform(program, "sPointLightSpecList[2]", {0, 0, 0, 1});
        ExpectUniform(program, "sPointLightSpecList[3]", {0, 0, 0, 1});
        // The list holds plain pointers, so it is emptied before the lights are deleted.
        device->pointLights.SetNum(0);
        delete first;
        delete hidden;
        delete second;
        Uncommit(device, program);
    });
}

TEST(ShaderConstantsTest, NoKindTakesMoreThanEightLights) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        // A shader record may ask for up to 255 lights of a kind.
        GLShaderProgram* program = Commit(device, 200, 0, 0);
        if (program == nullptr) return;
        std::vector<PointLight*> lights;
        // Ten lights, two more than the eight that fit into the shader's arrays.
        for (int i = 0; i < 10; ++i) {
            lights.push_back(Point(static_cast<float>(i), 1.0f, 1.0f, 1));
            device->pointLights.Append(lights.back());
        }
        device->lightMask = 1;
        // The overflow counters belong to a stats frame, so one has to be open around the upload
        // and still open when they are read.
        BeginRenderStatsFrame();
        GLCallRecorder recorder;
        UploadLights(*device);
        GLint positions = program->uniformLocations[kUniformPointLightPosList];
        // The positions go out in one call for eight elements. The 200 asked for is cut down,
        // since the uniform arrays end at 8.
        GL_CHECK(recorder.Has(CallText("Uniform4fv", {positions, 8})));
        GL_CHECK_EQ(UniformInt(program, "sNumPointLights"), 8);
        // Lights are taken in list order: slot 7 holds the one with x = 7 and range 1, and those
        // with x = 8 and 9 are dropped.
        ExpectUniform(program, "sPointLightPosList[7]", {7, 2, 3, 1});
        // Two lights did not fit, yet the counter stands at 1: it counts the upload that
        // overflowed, not the lights left out.
        GL_CHECK_EQ(CurrentRenderStats->pointOverflow, 1);
        EndRenderStatsFrame();
        device->pointLights.SetNum(0);
        for (PointLight* light : lights) delete light;
        Uncommit(device, program);
    });
}

TEST(ShaderConstantsTest, OverflowIsCountedWithoutLightUniforms) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        // This program has no light uniforms, but its limit is set to 4 all the same, so ten
        // lights still overflow it.
        GLShaderProgram* program = BuildTestProgram(kPassThroughVertex, kPassThroughFragment, 1);
        if (program == nullptr) return;
        program->maxPointLights = 4;
        program->Use();
        device->committedShader = program;
        std::vector<PointLight*> lights;
        for (int i = 0; i < 10; ++i) {
            lights.push_back(Point(static_cast<float>(i), 1.0f, 1.0f, 1));
            device->pointLights.Append(lights.back());
        }
        BeginRenderStatsFrame();
        GLCallRecorder recorder;
        UploadLights(*device);
        GL_CHECK_EQ(CurrentRenderStats->pointOverflow, 1);
        GL_CHECK_EQ(CurrentRenderStats->spotOverflow, 0);
        // The statistics must not depend on what the shader reads: the overflow is counted even
        // though no uniform call is made.
        GL_CHECK_EQ(recorder.Count("Uniform"), 0);
        EndRenderStatsFrame();
        device->pointLights.SetNum(0);
        for (PointLight* light : lights) delete light;
        Uncommit(device, program);
    });
}

TEST(ShaderConstantsTest, SpotAndDirectionalLightsWithShadowCasters) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        GLShaderProgram* program = Commit(device, 0, 2, 3);
        if (program == nullptr) return;
        Transform at;
        // A 2 as the z scale makes the direction (0, 0, 2). It is sent with that length, not
        // normalised.
        at.position = Vector4(4.0f, 5.0f, 6.0f, 1.0f);
        at.scale = Vector4(1.0f, 1.0f, 2.0f, 0.0f);  // the direction follows the z scale
        SpotLight spot(at, 8.0f, 0.75f);
        spot.SetInnerCone(0.25f);
        spot.SetDiffuseColor(1.0f, 1.0f, 1.0f);
        spot.SetIntensity(3.0f);
        spot.SetLightMask(1);
        // The lists here point at objects on the stack, so they have to be emptied before the body
        // returns.
        device->spotLights.Append(&spot);

        ShadowedDirectional sun(Vector4(0.0f, -1.0f, 0.0f, 0.0f));
        ShadowedDirectional moon(Vector4(1.0f, 0.0f, 0.0f, 0.0f));
        DirectionalLight plain(Vector4(0.0f, 0.0f, 1.0f, 0.0f));
        Matrix4 sunMatrix = Matrix4::Identity;
        // Each caster gets a matrix and a colour of its own, so the values read back show whose
        // were used.
        sunMatrix.m[12] = 1.0f;
        Matrix4 moonMatrix = Matrix4::Identity;
        moonMatrix.m[13] = 2.0f;
        sun.GiveShadowMap(sunMatrix);
        sun.SetShadowColor(0.1f, 0.2f, 0.3f, 0.4f);
        moon.GiveShadowMap(moonMatrix);
        moon.SetShadowColor(0.5f, 0.6f, 0.7f, 0.8f);
        // The casts give the braced list one element type, without which the loop would not
        // compile. The order matters too: the light without a shadow map comes last, so the last
        // caster is not the last light.
        for (DirectionalLight* light :
             {static_cast<DirectionalLight*>(&sun), static_cast<DirectionalLight*>(&moon), &plain}) {
            light->SetLightMask(1);
            device->directionalLights.Append(light);
        }
        device->lightMask = 1;
        float ambient[4] = {0.1f, 0.2f, 0.3f, 0.4f};
        float dirAmbient[4] = {0.5f, 0.6f, 0.7f, 0.8f};
        for (int i = 0; i < 4; ++i) {
            device->globalAmbient[i] = ambient[i];
            device->dirAmbientColor[i] = dirAmbient[i];
        }
        UploadLights(*device);

        GL_CHECK_EQ(UniformInt(program, "sNumSpotLights"), 1);
        // For a spot light the fourth value is one over the range, 1/8 = 0.125, and not over its
        // square as for a point light.
        ExpectUniform(program, "sSpotLightPosList[0]", {4, 5, 6, 0.125f});
        ExpectUniform(program, "sSpotLightDirList[0]", {0, 0, 2, 2});
        // White times the intensity of 3; the fourth value is not a colour.
        ExpectUniform(program, "sSpotLightDiffuseList[0]", {3, 3, 3, 0.25f});
        ExpectUniform(program, "sSpotLightPosList[1]", {0, 0, 0, 0});

        GL_CHECK_EQ(UniformInt(program, "sNumDirLights"), 3);
        ExpectUniform(program, "sDirLightDirList[0]", {0, -1, 0, 0});
        ExpectUniform(program, "sDirLightDirList[2]", {0, 0, 1, 0});
        // The last shadow caster wins.
        ExpectMatrix(program, "sShadowMatrix", moonMatrix);
        ExpectUniform(program, "sShadowColor", {0.5f, 0.6f, 0.7f, 0.8f});
        // With a caster present the mask gets no addition. It turns to 1 further down, once no
        // light has a map.
        ExpectUniform(program, "sHackAddToShadowMask", {0.0f});
        // The device keeps four values, but the uniform is a vec3 and takes the first three.
        ExpectUniform(program, "sGlobalAmbient", {0.1f, 0.2f, 0.3f});
        ExpectUniform(program, "sDirAmbientColor", {0.5f, 0.6f, 0.7f, 0.8f});

        // Without casters the shadow colour is cleared and the mask hack is on.
        device->directionalLights.SetNum(0);
        device->directionalLights.Append(&plain);
        // The second upload goes to the same program, so the zero colour proves that the values of
        // the earlier casters are overwritten and do not linger.
        UploadLights(*device);
        ExpectUniform(program, "sShadowColor", {0, 0, 0, 0});
        ExpectUniform(program, "sHackAddToShadowMask", {1.0f});
        GL_CHECK_EQ(UniformInt(program, "sNumDirLights"), 1);

        device->spotLights.SetNum(0);
        device->directionalLights.SetNum(0);
        Uncommit(device, program);
    });
}

TEST(ShaderConstantsTest, MatricesMaterialFogAndParameters) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        GLShaderProgram* program = Commit(device, 0, 0, 0);
        if (program == nullptr) return;
        // The camera sits at (1, 2, 3): the view matrix moves the world by the opposite.
        Matrix4 view = Matrix4::Identity;
        view.m[12] = -1.0f;
        view.m[13] = -2.0f;
        view.m[14] = -3.0f;
        Matrix4 projection = Matrix4::Identity;
        // An unequal scale in x and a w taken from -z make this a perspective matrix. A wrong
        // multiplication order, or an affine shortcut in the wrong place, would then change the
        // products below.
        projection.m[0] = 2.0f;
        projection.m[11] = -1.0f;
        projection.m[15] = 0.0f;
        Matrix4 world = Matrix4::Identity;
        world.m[12] = 5.0f;
        device->viewMatrix = view;
        device->projectionMatrix = projection;
        device->worldMatrices[0] = world;
        device->worldMatrixCount = 1;
        // With nothing marked dirty, the full upload that follows can come only from the force
        // argument.
        device->dirty = 0;
        UploadMatrices(*device, true);
        // The uniform named sWorldMatrix receives the view matrix. The object's own matrix, the
        // move by 5 in x, reaches the shader only as part of sLocalToProjMatrix.
        ExpectMatrix(program, "sWorldMatrix", view);
        ExpectMatrix(program, "sProjectionMatrix", projection);
        // The position is worked out from the view matrix: its translation of (-1, -2, -3) gives
        // the camera back at (1, 2, 3).
        ExpectUniform(program, "sCameraPosition", {1, 2, 3});
        Matrix4 worldToProj;
        Matrix4::Multiply(worldToProj, projection, view);
        ExpectMatrix(program, "sWorldToProjMatrix", worldToProj);
        Matrix4 localToView;
        // The object is moved by its world matrix first and by the view second, which puts it at
        // (5 - 1, -2, -3) = (4, -2, -3). The projection is applied last.
        Matrix4::MultiplyAffine(localToView, view, world);
        Matrix4 localToProj;
        Matrix4::Multiply(localToProj, projection, localToView);
        ExpectMatrix(program, "sLocalToProjMatrix", localToProj);

        // Unforced and clean, only the local part goes out.
        GLCallRecorder recorder;
        UploadMatrices(*device, false);
        GL_CHECK(recorder.Has(CallText("UniformMatrix4fv", {program->uniformLocations[kUniformLocalToProjMatrix], 1})));
        GL_CHECK(!recorder.Has(CallText("UniformMatrix4fv", {program->uniformLocations[kUniformWorldMatrix], 1})));
        GL_CHECK(
            !recorder.Has(CallText("UniformMatrix4fv", {program->uniformLocations[kUniformWorldToProjMatrix], 1})));

        // The fourth bytes are not sent, as the shader takes three components of each colour. The
        // alpha has a field and a uniform of its own.
        const uint8_t ambient[4] = {128, 0, 255, 10};
        const uint8_t diffuse[4] = {51, 102, 153, 0};
        const uint8_t specular[4] = {255, 255, 0, 0};
        // The fields are written directly and the upload functions called by hand, so no setter
        // and no dirty flag takes part here.
        for (int i = 0; i < 4; ++i) {
            device->materialAmbient[i] = ambient[i];
            device->materialDiffuse[i] = diffuse[i];
            device->materialSpecular[i] = specular[i];
        }
        device->specularExponent = 16.0f;
        device->materialAlpha = 0.5f;
        UploadMaterialColors(*device);
        ExpectUniform(program, "sAmbientColor", {128 / 255.0f, 0, 1});
        // Bytes become floats by dividing by 255: 51, 102 and 153 give 0.2, 0.4 and 0.6.
        ExpectUniform(program, "sDiffuseColor", {0.2f, 0.4f, 0.6f});
        ExpectUniform(program, "sSpecularExponent", {16.0f});
        ExpectUniform(program, "sMaterialAlpha", {0.5f});

        device->fogEnabled = 1;
        device->fogStart = 10.0f;
        device->fogEnd = 50.0f;
        float fogColor[4] = {0.5f, 0.25f, 1.0f, 0.75f};
        for (int i = 0; i < 4; ++i) device->fogColor[i] = fogColor[i];
        UploadFog(*device);
        ExpectUniform(program, "sFogColor", {0.5f, 0.25f, 1.0f, 0.75f});
        // The start, then one over the length of the fog: 1 / (50 - 10) = 1/40. The shader can
        // then multiply where it would have to divide.
        ExpectUniform(program, "sFogParams", {10.0f, 1.0f / 40.0f, 0, 0});
        device->fogEnabled = 0;
        UploadFog(*device);
        // Switching fog off sends zeros over the old values. The program has no separate switch,
        // so leftover parameters would keep the fog on.
        ExpectUniform(program, "sFogParams", {0, 0, 0, 0});

        // Into an sRGB target, colours go out linear; alpha stays.
        ColorRenderTexture* target = device->GetColorTarget(0);
        int format = target->format;
        // Only the record's format changes, not the GL buffer: the upload decides by this field
        // whether to convert. The real format has to be put back before the target is used again.
        target->format = format | kTextureFormatSRGB;
        UploadMaterialColors(*device);
        // 0 and 1 stay the same under the power of 2.2, so the red value is the one that shows the
        // conversion: about 0.502 becomes 0.2195.
        ExpectUniform(program, "sAmbientColor", {std::pow(128 / 255.0f, 2.2f), 0, 1});
        // A plain number next to the formula, so that the test does not rest on the same power
        // being used on both sides.
        GL_CHECK(std::fabs(Uniform(program, "sAmbientColor", 1)[0] - 0.2195f) < 1e-3f);
        ExpectUniform(program, "sMaterialAlpha", {0.5f});
        UploadFog(*device);
        ExpectUniform(program, "sFogColor", {std::pow(0.5f, 2.2f), std::pow(0.25f, 2.2f), 1.0f, 0.75f});
        target->format = format;

        // Named parameters by name; a name the program lacks sends nothing.
        DynArray<ShaderParameter> scene;
        DynArray<ShaderParameter> material;
        // Zeroed first, so the components that are not set below are known to go out as 0.
        ShaderParameter tint = {};
        std::snprintf(tint.name, sizeof tint.name, "sceneTint");
        tint.value[0] = 0.5f;
        tint.value[3] = 2.0f;
        scene.Append(tint);
        // The unknown name is placed ahead of a known one: skipping it must not end the loop
        // before materialGlow is sent.
        ShaderParameter missing = {};
        std::snprintf(missing.name, sizeof missing.name, "notThere");
        material.Append(missing);
        ShaderParameter glow = {};
        std::snprintf(glow.name, sizeof glow.name, "materialGlow");
        glow.value[1] = 3.0f;
        material.Append(glow);
        // Drops the calls recorded so far. The two counted below are then sceneTint and
        // materialGlow and nothing from the fog uploads.
        recorder.Take();
        UploadNamedParameters(*program, scene);
        UploadNamedParameters(*program, material);
        GL_CHECK_EQ(recorder.Count("Uniform4fv"), 2);
        ExpectUniform(program, "sceneTint", {0.5f, 0, 0, 2.0f});
        ExpectUniform(program, "materialGlow", {0, 3.0f, 0, 0});
        Uncommit(device, program);
    });
}

TEST(ShaderConstantsTest, AProgramSwitchSendsEveryGroup) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        // Built without Commit, because here the device has to take up the program by itself in
        // ApplyState.
        GLShaderProgram* program = BuildTestProgram(kEveryUniformVertex, kColorFragment, 1);
        if (program == nullptr) return;
        // The first apply settles whatever a new device has marked dirty, so that it does not mix
        // with the effect of the switch.
        device->ApplyState();
        device->SetShader(program);
        // Only the shader is left dirty. A new program holds none of the cached values, so this
        // one flag has to bring out the matrices, lights, material and fog as well.
        device->dirty = kDirtyShader;
        GLCallRecorder recorder;
        device->ApplyState();
        std::vector<std::string> calls = recorder.Take();
        // Compares the whole text of the call, location and count included, so a group sent to
        // another uniform does not pass. A missing one prints its own FAIL line and the others are
        // still looked for.
        auto sent = [&](const char* call, int uniform) {
            std::string text = CallText(call, {program->uniformLocations[uniform], 1});
            for (const std::string& c : calls)
                if (c == text) return true;
            std::printf("FAIL %s was not sent\n", text.c_str());
            return false;
        };
        sent("UniformMatrix4fv", kUniformWorldMatrix);
        sent("UniformMatrix4fv", kUniformProjectionMatrix);
        sent("UniformMatrix4fv", kUniformWorldToProjMatrix);
        sent("Uniform3fv", kUniformCameraPosition);
        sent("Uniform3fv", kUniformGlobalAmbient);
        sent("Uniform3fv", kUniformAmbientColor);
        sent("Uniform4fv", kUniformFogParams);
        // Each group once: then nothing is dirty and nothing is sent.
        GL_CHECK(program->uniformLocations[kUniformWorldMatrix] != -1);
        // The record was emptied by the Take above, so the count below covers this second apply
        // alone.
        device->ApplyState();
        GL_CHECK_EQ(recorder.Count("Uniform"), 0);
        // The device still has the program set as its shader, so it gives up its resources before
        // the program is deleted.
        device->ReleaseResources();
        delete program;
    });
}

TEST(ShaderConstantsTest, ColoursFollowTheSRGBOfEachTarget) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    RunConstants([](GLRenderDevice* device) {
        ResourceManager::GetDatabase().Init(16);
        // Texture targets take sRGB where the window's own buffer may not.
        device->caps.flags |= kGLCapSRGB;
        GLShaderProgram* program = BuildTestProgram(kEveryUniformVertex, kColorFragment, 1);
        ColorRenderTexture* linear = ColorRenderTexture::Create(8, 8, 1, 0);
        ColorRenderTexture* srgb = ColorRenderTexture::Create(8, 8, 1 | kTextureFormatSRGB, 0);
        GL_CHECK(program != nullptr && linear != nullptr && srgb != nullptr);
        if (program == nullptr || linear == nullptr || srgb == nullptr) return;
        // Creation can drop the sRGB bit. The conversion tested below would then not take place,
        // so the bit is confirmed first.
        GL_CHECK((srgb->format & kTextureFormatSRGB) != 0);

        // One material and fog for all three draws: only the target changes.
        device->SetShader(program);
        const uint8_t grey[4] = {128, 128, 128, 255};
        // Set through the device's own setters this time and just once, so in the second and third
        // steps nothing but the change of target can cause the colours to be sent again.
        device->SetMaterialDiffuse(grey);
        device->SetFogEnabled(1);
        const float fog[4] = {0.5f, 0.5f, 0.5f, 1.0f};
        device->SetFogColor(fog);
        const float plain = 128 / 255.0f;
        const float converted = std::pow(plain, 2.2f);
        const float fogConverted = std::pow(0.5f, 2.2f);
        struct Step {
            ColorRenderTexture* target;
            float diffuse;
            float fog;
        } steps[] = {{linear, plain, 0.5f}, {srgb, converted, fogConverted}, {linear, plain, 0.5f}};
        for (const Step& step : steps) {
            device->SetColorTarget(0, step.target);
            // Applying the state is enough to send the uniforms, so no geometry is needed.
            device->ApplyState();
            ExpectUniform(program, "sDiffuseColor", {step.diffuse, step.diffuse, step.diffuse});
            ExpectUniform(program, "sFogColor", {step.fog, step.fog, step.fog, 1.0f});
        }
        // The window's buffer is set and applied first, so that neither texture is still the
        // current target when it is deleted.
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->ApplyState();
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        device->ReleaseResources();
        delete program;
        delete linear;
        delete srgb;
    });
}
