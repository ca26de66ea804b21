// What the GL device sends, seen through a recording layer over the GL
// calls: only dirty state, everything again after a program switch, unused
// attributes disabled, and the fixed-state mappings.

#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderStats.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/RenderDisplay.h"
#include "engine/render/gl/RenderTexture.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/engine/render/gl/GLCallRecorder.h"
#include "tests/engine/render/gl/GLTestProgram.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TextSearch.h"

namespace {

// Both shader stages use each uniform and attribute they declare. A GLSL linker may drop unused
// ones and report their location as -1, which would leave the test with no upload to look for.
const char kTexturedVertex[] = R"(#version 120
uniform mat4 sWorldMatrix;
uniform mat4 sProjectionMatrix;
attribute vec4 vPosition;
attribute vec4 vColor0;
attribute vec2 vTexCoord0;
varying vec4 fColor;
varying vec2 fUv;
void main() {
    gl_Position = sProjectionMatrix * sWorldMatrix * vPosition;
    fColor = vColor0;
    fUv = vTexCoord0;
}
)";

// The fog term is scaled by 0.001, so it barely changes the colour but still keeps sFogColor
// active in the linked program.
const char kTexturedFragment[] = R"(#version 120
uniform sampler2D sColorMap;
uniform vec3 sDiffuseColor;
uniform vec4 sFogColor;
varying vec4 fColor;
varying vec2 fUv;
void main() {
    gl_FragColor = texture2D(sColorMap, fUv) * fColor * vec4(sDiffuseColor, 1.0) + sFogColor * 0.001;
}
)";

// Uses five attributes.
const char kFiveAttributeVertex[] = R"(#version 120
attribute vec4 vPosition;
attribute vec3 vNormal;
attribute vec3 vTangent;
attribute vec2 vTexCoord0;
attribute vec4 vColor0;
varying vec4 fColor;
void main() {
    gl_Position = vPosition + vec4(vNormal + vTangent, 0.0) * 0.001 + vec4(vTexCoord0, 0.0, 0.0) * 0.001;
    fColor = vColor0;
}
)";

// A 4 x 4 RGBA texture on a transient id.
TextureResource* MakeTexture() {
    // Making the texture leaves it bound, so the earlier binding is saved here and put back before
    // returning. The binding GL holds is then the same after the call as before it.
    GLuint previous = GetBoundGLTexture();
    GLuint name = CreateBoundGLTexture(1);
    AllocateBoundGLTexture(4, 4, 1);
    BindGLTexture(previous);
    return TextureResource::CreateFromGLTexture(name, 4, 4, 4, 4, 1, 1, 0);
}

// What a material does before a draw: program, states and one texture.
void ApplyMaterial(GLRenderDevice* device, GLShaderProgram* program, TextureResource* texture) {
    // The order matters for the texture: the program must be known before its sampler location can
    // be asked for, and the units must be reset before one is allocated. After the reset the first
    // allocation gives unit 0, so repeated calls reuse the same unit instead of using up the next
    // one.
    device->SetShader(program);
    device->SetBlendMode(1);
    device->SetCullMode(0);
    device->SetDepthTest(0);
    device->ResetTextureUnits();
    TextureUnit* unit = device->AllocTextureUnit(program->GetUniformLocation("sColorMap"));
    GL_CHECK(unit != nullptr);
    // The check only reports, so this second test keeps a failed allocation from becoming a null
    // dereference.
    if (unit != nullptr) unit->SetTexture(texture);
}

// Builds the expected start of a uniform upload: location, then element count. The uniform
// argument is one of the kUniform indices, not a GL location; the program's own table translates
// it, so the same index can give different text for two programs.
std::string Uniform(const char* call, GLShaderProgram* program, int uniform, int count = 1) {
    return CallText(call, {program->uniformLocations[uniform], count});
}

// Looks for one call by its complete text, arguments included, anywhere in the list; order is not
// checked. Failures are printed rather than raised as gtest failures because this runs inside the
// child process, whose output goes back to the parent in ChildResult.
void CheckHas(const std::vector<std::string>& calls, const std::string& text, const char* what) {
    for (const std::string& c : calls)
        if (c == text) return;
    std::printf("FAIL %s: no \"%s\" in %s\n", what, text.c_str(), JoinCalls(calls).c_str());
}

// Matches by prefix, so a bare call name such as "BlendFunc" rules out that call with whatever
// arguments. It does not stop at the first match: each offending call gets its own line.
void CheckLacks(const std::vector<std::string>& calls, const std::string& prefix, const char* what) {
    for (const std::string& c : calls)
        if (c.compare(0, prefix.size(), prefix) == 0)
            std::printf("FAIL %s: unexpected \"%s\" in %s\n", what, c.c_str(), JoinCalls(calls).c_str());
}

// Runs body with a device whose dirty state has been sent once.
ChildResult WithCleanDevice(const std::function<void(GLRenderDevice*, GLCallRecorder&)>& body) {
    return RunWithGL([&] {
        GLRenderDevice* device = CurrentGLRenderDevice();
        // The first ApplyState flushes the device's initial dirty state. The recorder is created
        // after it, so the body sees only calls caused by its own changes.
        device->ApplyState();
        GLCallRecorder recorder;
        body(device, recorder);
    });
}

}  // namespace

// Draws the same batch four times: with program a, with a again, with program b, and with b after
// ResetState. Each recorder.Take() hands over the calls so far and empties the record, so each
// list covers one draw.
TEST(GLDeviceStateTest, RepeatedDrawSendsNothingAndAProgramSwitchSendsEverything) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        AcquireStandardDeclarations();
        GLRenderDevice* device = CurrentGLRenderDevice();
        device->SetViewport(0, 0, kGLTestWindowSize, kGLTestWindowSize);
        GLShaderProgram* a = BuildTestProgram(kTexturedVertex, kTexturedFragment, 1);
        GLShaderProgram* b = BuildTestProgram(kTexturedVertex, kTexturedFragment, 2);
        if (a == nullptr || b == nullptr) return;
        TextureResource* texture = MakeTexture();
        PrimitiveBatch* batch = PrimitiveBatch::CreateTextured(3, 0, kPrimitiveTriangles);
        batch->vertexCount = 3;
        // Counting starts just before the first draw, so the totals checked after the switch cover
        // exactly three draws.
        BeginRenderStatsFrame();
        // Created after the programs, texture and batch are built, which keeps their setup calls
        // out of the first list.
        GLCallRecorder recorder;

        ApplyMaterial(device, a, texture);
        batch->Draw();
        std::vector<std::string> first = recorder.Take();
        CheckHas(first, CallText("UseProgram", {static_cast<long long>(a->program)}), "first draw");
        CheckHas(first, CallText("BlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}), "first draw");
        CheckHas(first, CallText("BindTexture", {GL_TEXTURE_2D, texture->glTexture}), "first draw");
        // With buffer 0 bound, GL reads attribute pointers as addresses in client memory, which is
        // where this batch keeps its vertices.
        CheckHas(first, CallText("BindBuffer", {GL_ARRAY_BUFFER, 0}), "client vertices");

        // All the setters run again, including the unit reset and SetTexture, yet no call may
        // result. This holds only if the device compares new values with what it last sent, not
        // merely with whether a setter was called.
        ApplyMaterial(device, a, texture);
        batch->Draw();
        std::vector<std::string> second = recorder.Take();
        if (!second.empty()) std::printf("FAIL the same draw again sent %s\n", JoinCalls(second).c_str());

        ApplyMaterial(device, b, texture);
        batch->Draw();
        std::vector<std::string> switched = recorder.Take();
        CheckHas(switched, CallText("UseProgram", {static_cast<long long>(b->program)}), "switch");
        // A sampler uniform holds the index of a texture unit, not a texture name. Here that is 0,
        // the first unit allocated after the reset.
        CheckHas(switched, CallText("Uniform1i", {b->GetUniformLocation("sColorMap"), 0}), "sampler unit");
        // GL stores uniform values in each program object, so b has none of the values sent to a.
        // The matrices, colours and fog must go out again even though the device's own copies did
        // not change.
        CheckHas(switched, Uniform("UniformMatrix4fv", b, kUniformWorldMatrix), "view matrix");
        CheckHas(switched, Uniform("UniformMatrix4fv", b, kUniformProjectionMatrix), "projection");
        CheckHas(switched, Uniform("Uniform3fv", b, kUniformDiffuseColor), "material colours");
        CheckHas(switched, Uniform("Uniform4fv", b, kUniformFogColor), "fog");
        CheckHas(switched, CallText("EnableVertexAttribArray", {b->attributeLocations[kVertexUsageTexCoord0]}),
                 "attributes");
        // Blend function and texture bindings belong to the context, not to the program, so they
        // survive the switch and must not be sent again.
        CheckLacks(switched, "BlendFunc", "switch");
        CheckLacks(switched, "BindTexture", "switch");
        // The two shader changes are the switches to a and to b; the repeated draw adds none. Unit
        // 0 counts one texture change, as the texture stayed bound through all three draws.
        // ResetState below would lead to further binds, so the counts are checked before it.
        GL_CHECK_EQ(CurrentRenderStats->shaderChanges, 2);
        GL_CHECK_EQ(CurrentRenderStats->textureChanges[0], 1);

        // Forgetting what GL holds sends it all again.
        device->ResetState();
        // The material and program are the same as in the last draw, so without the reset this
        // draw would send nothing. Now blend and texture calls are expected too, unlike after a
        // program switch.
        ApplyMaterial(device, b, texture);
        batch->Draw();
        std::vector<std::string> reset = recorder.Take();
        CheckHas(reset, CallText("UseProgram", {static_cast<long long>(b->program)}), "reset");
        CheckHas(reset, CallText("BlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA}), "reset");
        CheckHas(reset, CallText("BindTexture", {GL_TEXTURE_2D, texture->glTexture}), "reset");
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);
        EndRenderStatsFrame();

        // The device still refers to the texture and program it used last, so it lets go of them
        // before they are released and deleted.
        device->ReleaseResources();
        batch->Release();
        texture->Release();
        delete a;
        delete b;
        ReleaseStandardDeclarations();
    }));
}

// Keeps one program and changes only the vertex layout, from five attributes to two. Arrays left
// enabled from the old layout would have GL go on reading vertex data the new layout does not
// supply.
TEST(GLDeviceStateTest, AttributesOfTheOldLayoutAreDisabled) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        AcquireStandardDeclarations();
        GLRenderDevice* device = CurrentGLRenderDevice();
        GLShaderProgram* program = BuildTestProgram(kFiveAttributeVertex, kPassThroughFragment, 1);
        if (program == nullptr) return;
        // Each element gives usage, type code, component count and byte offset. The offsets are
        // packed: three floats take 12 bytes, so 0, 12, 24 and 36, then two floats lead to 44, and
        // four colour bytes end the vertex at 48. That sum is the stride expected in the pointer
        // checks below.
        const VertexElement five[] = {{kVertexUsagePosition, 7, 3, 0},
                                      {kVertexUsageNormal, 7, 3, 12},
                                      {kVertexUsageTangent, 7, 3, 24},
                                      {kVertexUsageTexCoord0, 7, 2, 36},
                                      {kVertexUsageColor0, 2, 4, 44}};
        VertexDeclaration* wide = VertexDeclaration::Acquire(five, 5);
        // Room for three 48-byte vertices. Nothing is drawn, so the contents do not matter; only
        // the address appears in the recorded calls.
        static uint8_t vertices[48 * 3];
        device->SetShader(program);
        device->SetVertexDeclaration(wide);
        device->SetClientVertices(vertices, sizeof vertices);
        GLCallRecorder recorder;
        device->ApplyState();
        std::vector<std::string> calls = recorder.Take();
        // Take() has just emptied the recorder, so its count is back to 0 and the enables must be
        // counted in the taken list.
        GL_CHECK_EQ(recorder.Count("EnableVertexAttribArray"), 0);
        int enabled = 0;
        // 23 is the length of "EnableVertexAttribArray". Comparing from the start of the text
        // keeps the Disable calls out of the count.
        for (const std::string& c : calls) enabled += c.compare(0, 23, "EnableVertexAttribArray") == 0;
        GL_CHECK_EQ(enabled, 5);
        // For client vertices the pointer argument is a full address, not an offset into a buffer.
        // The colour pointer is therefore this base plus 44.
        long long base = static_cast<long long>(reinterpret_cast<uintptr_t>(vertices));
        GLint color = program->attributeLocations[kVertexUsageColor0];
        GLint position = program->attributeLocations[kVertexUsagePosition];
        // Colour bytes are normalised, float positions are not.
        CheckHas(calls, CallText("VertexAttribPointer", {color, 4, GL_UNSIGNED_BYTE, 1, 48, base + 44}), "colour");
        CheckHas(calls, CallText("VertexAttribPointer", {position, 3, GL_FLOAT, 0, 48, base}), "position");

        // The new layout has only position and colour. Normal, tangent and texture coordinate must
        // be switched off, while the two shared attributes stay enabled without being disabled in
        // between.
        device->SetVertexDeclaration(PositionColorDeclaration);
        device->ApplyState();
        calls = recorder.Take();
        for (int usage : {kVertexUsageNormal, kVertexUsageTangent, kVertexUsageTexCoord0})
            CheckHas(calls, CallText("DisableVertexAttribArray", {program->attributeLocations[usage]}), "dropped");
        CheckLacks(calls, CallText("DisableVertexAttribArray", {position}), "position stays");
        CheckLacks(calls, CallText("DisableVertexAttribArray", {color}), "colour stays");
        // The mask has one bit per attribute location, not per usage. If position were at location
        // 0 and colour at 4, it would be 1 + 16 = 17.
        GL_CHECK_EQ(device->enabledAttributes, (1u << position) | (1u << color));

        device->ReleaseResources();
        wide->Release();
        delete program;
        ReleaseStandardDeclarations();
    }));
}

TEST(GLDeviceStateTest, FixedStatesMapToGL) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(WithCleanDevice([](GLRenderDevice* device, GLCallRecorder& recorder) {
        // Flushes the state and compares the whole list, so a missing, extra or reordered call
        // fails. Taking the calls empties the recorder, so each step is judged on its own changes
        // alone.
        auto expect = [&](const char* what, const std::vector<std::string>& expected) {
            device->ApplyState();
            std::vector<std::string> calls = recorder.Take();
            if (calls != expected)
                std::printf("FAIL %s sent %s, not %s\n", what, JoinCalls(calls).c_str(), JoinCalls(expected).c_str());
        };
        // Each non-zero mode sends the enable again along with the function, even when blending is
        // already on, so the blend group goes out as a unit.
        const std::string blendOn = CallText("Enable", {GL_BLEND});
        device->SetBlendMode(1);
        expect("blend 1", {blendOn, CallText("BlendFunc", {GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA})});
        device->SetBlendMode(2);
        expect("blend 2", {blendOn, CallText("BlendFunc", {GL_SRC_ALPHA, GL_ONE})});
        device->SetBlendMode(3);
        expect("blend 3", {blendOn, CallText("BlendFunc", {GL_ONE, GL_ONE_MINUS_SRC_ALPHA})});
        device->SetBlendMode(4);
        expect("blend 4", {blendOn, CallText("BlendFunc", {GL_ZERO, GL_SRC_COLOR})});
        // Modes 4 and 5 both multiply the target by the source colour. The call is still repeated,
        // because the device tracks the mode code and not the GL factors behind it.
        device->SetBlendMode(5);
        expect("blend 5", {blendOn, CallText("BlendFunc", {GL_ZERO, GL_SRC_COLOR})});
        device->SetBlendMode(0);
        expect("blend 0", {CallText("Disable", {GL_BLEND})});

        // Front face: the winding turns over when exactly one of mirrored
        // projection and off-screen target holds.
        struct FaceCase {
            // With no flags, 0 is sent as GL_CW and 1 as GL_CCW. Starting from 1, either flag
            // alone gives GL_CW, and both together cancel out to GL_CCW.
            int frontFace;
            uint32_t faceFlags;
            GLenum expected;
        } faces[] = {{0, 0, GL_CW},
                     {1, 0, GL_CCW},
                     {1, kFaceProjectionMirrored, GL_CW},
                     {1, kFaceOffscreenTarget, GL_CW},
                     {0, kFaceOffscreenTarget, GL_CCW},
                     {1, kFaceProjectionMirrored | kFaceOffscreenTarget, GL_CCW}};
        device->SetCullMode(0);
        for (const FaceCase& c : faces) {
            device->frontFace = c.frontFace;
            device->faceFlags = c.faceFlags;
            // The two fields above are written directly rather than through a setter, so the dirty
            // bit has to be raised by hand. Without it ApplyState would not send the cull group.
            device->dirty |= kDirtyCull;
            expect("front face", {CallText("FrontFace", {c.expected}), CallText("Disable", {GL_CULL_FACE})});
        }
        // The loop leaves frontFace at 1. With the flags cleared that means GL_CCW, which both
        // cull modes below expect.
        device->faceFlags = 0;
        device->SetCullMode(1);
        expect("cull 1",
               {CallText("FrontFace", {GL_CCW}), CallText("Enable", {GL_CULL_FACE}), CallText("CullFace", {GL_BACK})});
        device->SetCullMode(2);
        expect("cull 2",
               {CallText("FrontFace", {GL_CCW}), CallText("Enable", {GL_CULL_FACE}), CallText("CullFace", {GL_FRONT})});

        // Codes 1 to 6 index this table at code minus one; 0 is left out because it turns the test
        // off.
        const GLenum comparisons[] = {GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_GEQUAL, GL_NOTEQUAL};
        // Setting a code the device already holds sends nothing. Counting down means 1 is set
        // after 2, so it is a real change.
        for (int test = 6; test >= 1; --test) {  // 1 is the default: last
            device->SetDepthTest(test);
            expect("depth test", {CallText("Enable", {GL_DEPTH_TEST}), CallText("DepthFunc", {comparisons[test - 1]})});
            // The reference is given in 0 to 255 and sent to GL in 0 to 1: 51 / 255 = 0.2.
            device->SetAlphaTest(test, 51);
            expect("alpha test",
                   {CallText("Enable", {GL_ALPHA_TEST}), CallText("AlphaFunc", {comparisons[test - 1]}) + " 0.2"});
        }
        device->SetDepthTest(0);
        device->SetAlphaTest(0, 0);
        expect("tests off", {CallText("Disable", {GL_DEPTH_TEST}), CallText("Disable", {GL_ALPHA_TEST})});

        device->SetPolygonOffset(1.0f, 2.0f);
        expect("offset", {CallText("Enable", {GL_POLYGON_OFFSET_FILL}), "PolygonOffset 1 2"});
        // Zero for both values turns the offset off, and no PolygonOffset call is sent.
        device->SetPolygonOffset(0.0f, 0.0f);
        expect("no offset", {CallText("Disable", {GL_POLYGON_OFFSET_FILL})});
        device->SetDepthWrite(false);
        // The mask has one bit per channel, red lowest: 5 is binary 0101, so red and blue are
        // written, green and alpha are not.
        device->SetColorWriteMask(5);
        device->SetLineWidth(2.0f);
        expect("masks", {"DepthMask 0", "ColorMask 1 0 1 0", "LineWidth 2"});

        // Viewports count from the top-left corner of the target.
        device->SetViewport(10, 20, 30, 40);
        // GL measures from the bottom edge, so y becomes the target height minus top and height:
        // size - (20 + 40) = size - 60.
        expect("viewport", {CallText("Viewport", {10, kGLTestWindowSize - 60, 30, 40})});

        // A clear sets its own masks, so the cached ones go out again.
        const float red[4] = {1, 0, 0, 1};
        device->SetClearColor(red);
        device->Clear(kClearColor | kClearDepth);
        // GL clears obey the write masks, so both are opened first. The list must end with the
        // masks set earlier, depth off and colour 5, or later draws would write channels they
        // should not.
        expect("clear",
               {"ColorMask 1 1 1 1", "ClearColor 1 0 0 1", "DepthMask 1",
                CallText("Clear", {GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT}), "DepthMask 0", "ColorMask 1 0 1 0"});
        expect("nothing dirty", {});
    }));
}

// Tries the first code past the valid range for blend, cull and depth, and one below it for alpha.
TEST(GLDeviceStateTest, InvalidStateCodesAreFatal) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    struct Case {
        std::function<void(GLRenderDevice*)> set;
        const char* message;
    } cases[] = {
        {[](GLRenderDevice* d) { d->SetBlendMode(6); }, "gl: invalid blend mode 6"},
        {[](GLRenderDevice* d) { d->SetCullMode(3); }, "gl: invalid cull mode 3"},
        {[](GLRenderDevice* d) { d->SetDepthTest(7); }, "gl: invalid depth test 7"},
        {[](GLRenderDevice* d) { d->SetAlphaTest(-1, 0); }, "gl: invalid alpha test -1"},
    };
    for (const Case& c : cases) {
        // A fatal error ends the process, so each case gets its own child.
        ChildResult r = RunWithGL([&] {
            // Sends the default state first, so that only the bad code is left to be rejected.
            CurrentGLRenderDevice()->ApplyState();
            c.set(CurrentGLRenderDevice());
            // Applying after the setter makes the test accept an error raised by either step.
            CurrentGLRenderDevice()->ApplyState();
        });
        EXPECT_EQ(r.exitCode, 255) << c.message;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

TEST(GLDeviceStateTest, TextureUnitsStopAtTheDeviceCount) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ChildResult r = RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        GLRenderDevice* device = CurrentGLRenderDevice();
        // The count comes from the device, so the loop uses up all its units, however many there
        // are.
        int units = device->GetTextureUnitCount();
        GL_CHECK(units >= 1);
        device->ResetTextureUnits();
        for (int i = 0; i < units; ++i) {
            // No state is applied here, so 7 need not be a real sampler location. It only has to
            // turn up in the logged message.
            TextureUnit* unit = device->AllocTextureUnit(7);
            GL_CHECK(unit == &device->GetTextureUnit(i));
            if (unit != nullptr) GL_CHECK_EQ(unit->flags, kTextureUnitSamplerChanged);
        }
        GL_CHECK(device->AllocTextureUnit(7) == nullptr);
        // The second failure must return null too, but the message may appear only once in the
        // output. The free index must also stay at the unit count instead of running past it.
        GL_CHECK(device->AllocTextureUnit(7) == nullptr);
        GL_CHECK_EQ(device->nextFreeUnit, units);
        device->ResetTextureUnits();
        GL_CHECK(device->AllocTextureUnit(7) == &device->GetTextureUnit(0));
    });
    ExpectCleanGLRun(r);
    EXPECT_EQ(CountOf(r.out, "render: no texture unit left for sampler 7"), 1u) << r.out;
}

TEST(GLDeviceStateTest, DrawingIntoATextureUnbindsItFromItsUnit) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(16);
        GLRenderDevice* device = CurrentGLRenderDevice();
        GLShaderProgram* program = BuildTestProgram(kTexturedVertex, kTexturedFragment, 1);
        ColorRenderTexture* target = ColorRenderTexture::CreateDefault(16, 16);
        GL_CHECK(target != nullptr);
        if (program == nullptr || target == nullptr) return;
        TextureResource* texture = target->texture->texture;
        device->SetShader(program);
        device->ResetTextureUnits();
        GLint sampler = program->GetUniformLocation("sColorMap");
        // The texture goes into unit 2 and the units before it stay empty. Unbinding it must then
        // select a unit other than 0, which makes the ActiveTexture calls visible.
        for (int i = 0; i < 3; ++i) device->AllocTextureUnit(sampler)->SetTexture(i == 2 ? texture : nullptr);
        device->ApplyState();
        GL_CHECK(device->GetTextureUnit(2).committedTexture == texture);
        // One reference belongs to the render target and one to the unit.
        GL_CHECK_EQ(texture->refCount, 2);

        GLCallRecorder recorder;
        // Sampling a texture while drawing into it gives undefined results in GL. The unbind is
        // expected from this call itself, with no ApplyState between.
        device->SetColorTarget(0, target);
        std::vector<std::string> calls = recorder.Take();
        std::vector<std::string> expected = {CallText("ActiveTexture", {GL_TEXTURE0 + 2}),
                                             CallText("BindTexture", {GL_TEXTURE_2D, 0}),
                                             CallText("ActiveTexture", {GL_TEXTURE0})};
        if (calls != expected) std::printf("FAIL rebinding sent %s\n", JoinCalls(calls).c_str());
        GL_CHECK(device->GetTextureUnit(2).committedTexture == nullptr);
        // The pending texture must be cleared as well, or the next ApplyState would bind it again.
        GL_CHECK(device->GetTextureUnit(2).pendingTexture == nullptr);
        GL_CHECK_EQ(texture->refCount, 1);
        GL_CHECK(device->colorTargetOffscreen);

        // The display's own buffer becomes the target again before the render texture is deleted,
        // so the device is not left pointing at it.
        device->SetColorTarget(0, device->GetDisplay()->colorBuffer);
        device->ApplyState();
        GL_CHECK(!device->colorTargetOffscreen);
        device->ReleaseResources();
        delete target;
        delete program;
    }));
}
