// Materials drawn through a draw queue against Mesa: the state each draw
// hands to the device, the shadow group and the shadow pass, the world
// matrices between draws, and the draw order of the sort modes.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/ShaderFileWriter.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/render/Material.h"
#include "engine/render/PrimitiveBatch.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/StandardDeclarations.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/TextureResource.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/GLRenderDevice.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/GLTestWindow.h"

namespace {

const char kVertex[] = R"(#version 120
uniform mat4 sWorldMatrix;
attribute vec4 vPosition;
attribute vec2 vTexCoord0;
varying vec2 fUv;
void main() {
    gl_Position = sWorldMatrix * vPosition;
    fUv = vTexCoord0;
}
)";

const char kFragment[] = R"(#version 120
uniform sampler2D sColorMap;
uniform sampler2D sDetailMap;
varying vec2 fUv;
void main() {
    gl_FragColor = texture2D(sColorMap, fUv) * texture2D(sDetailMap, fUv);
}
)";

// Samples a third map, so its uniform locations need not match those of kFragment. The test
// therefore looks locations up in the program that is expected to draw.
const char kShadowedFragment[] = R"(#version 120
uniform sampler2D sColorMap;
uniform sampler2D sDetailMap;
uniform sampler2D sShadowMap;
varying vec2 fUv;
void main() {
    gl_FragColor = texture2D(sColorMap, fUv) * texture2D(sDetailMap, fUv) * texture2D(sShadowMap, fUv).r;
}
)";

const char kDepthFragment[] = R"(#version 120
void main() {
    gl_FragColor = vec4(gl_FragCoord.z);
}
)";

// All variants share one vertex stage and differ in the fragment text and in whether they receive
// shadows. Stage names come from the variant's name: "plain" gives "plain.vert" and "plain.frag".
ShaderVariantDef Variant(const std::string& name, const char* fragment, bool receivesShadows) {
    ShaderVariantDef v;
    v.name = name;
    v.vertexName = name + ".vert";
    v.vertexSource = kVertex;
    v.fragmentName = name + ".frag";
    v.fragmentSource = fragment;
    v.texCoordSets = 1;
    v.receivesShadows = receivesShadows;
    return v;
}

// Builds the shader file in memory and loads it from there. The database record comes first
// because the resource id is made from its index. The buffer wraps the local string, so it is
// released before that string goes away; the caller releases the shader.
ShaderResource* LoadShader(const char* name, const ShaderFileDef& def) {
    std::string bytes;
    std::string error;
    GL_CHECK(BuildShaderFile(def, &bytes, &error));
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    auto* shader = new ShaderResource(MakeResourceId(kShaderResourceType, database.GetIndex(record)));
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    shader->Load(data);
    data->Release();
    return shader;
}

// What the device held when a draw was issued.
struct DrawRecord {
    int tag;
    ShaderVariant* shader;
    int worldCount;
    Matrix4 world;
    int blendMode;
    int cullMode;
    bool depthWrite;
    // The device's next free unit. Units are handed out from 0, so this is also the number in use.
    int unitsUsed;
    TextureResource* unitTextures[2];
    int unitSamplers[2];
    int parameterCount;
    float uvTransform12;
};

// Filled in draw order by NotingGeometry::Draw. Each round of the test clears it first, so that
// index 0 is the round's first draw.
std::vector<DrawRecord> g_draws;

// Geometry that notes the device state instead of drawing, then moves the
// device's world matrix, so that a draw that does not set it again shows.
class NotingGeometry : public PrimitiveBatch {
public:
    NotingGeometry(int tag_, VertexDeclaration* declaration_)
        : PrimitiveBatch(kBatchBuffer, 0, declaration_), tag(tag_) {
        declaration_->AddRef();
        vertexCount = 3;
    }
    void Draw() override {
        GLRenderDevice* device = CurrentGLRenderDevice();
        DrawRecord r;
        r.tag = tag;
        // A shader change may still be waiting when the geometry is asked to draw, so a pending
        // shader counts before the committed one.
        r.shader = device->pendingShader != nullptr ? device->pendingShader : device->committedShader;
        r.worldCount = device->worldMatrixCount;
        r.world = device->worldMatrices[0];
        r.blendMode = device->blendMode;
        r.cullMode = device->cullMode;
        r.depthWrite = device->depthWrite;
        r.unitsUsed = device->nextFreeUnit;
        for (int i = 0; i < 2; ++i) {
            TextureUnit& unit = device->GetTextureUnit(i);
            // For textures the flag decides, not a null test: a pending null is noted as null and
            // does not fall back to the committed texture.
            r.unitTextures[i] = (unit.flags & kTextureUnitPending) != 0 ? unit.pendingTexture : unit.committedTexture;
            r.unitSamplers[i] = unit.samplerLocation;
        }
        r.parameterCount = device->materialParameters.Num();
        r.uvTransform12 = device->uvTransforms[0].m[12];
        g_draws.push_back(r);
        device->worldMatrices[0].m[13] = 99.0f;
    }
    int tag;
};

// No image is uploaded. The GL name alone is enough, because the draws only note which texture a
// unit holds and do not sample it.
TextureResource* MakeTexture() {
    GLuint name = 0;
    glGenTextures(1, &name);
    return TextureResource::CreateFromGLTexture(name, 4, 4, 4, 4, 1, 0, 0);
}

}  // namespace

TEST(MaterialDrawTest, QueuedDrawsApplyTheirMaterials) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ExpectCleanGLRun(RunWithGL([] {
        ResourceManager::GetDatabase().Init(64);
        // Has to come before the geometries below, which are built on PositionNormalUvDeclaration
        // and add a reference to it.
        AcquireStandardDeclarations();
        GLRenderDevice* device = CurrentGLRenderDevice();
        ShaderFileDef litDef;
        litDef.variants.push_back(Variant("plain", kFragment, false));
        litDef.variants.push_back(Variant("shadowed", kShadowedFragment, true));
        litDef.samplers.push_back({"sColorMap", "color", 0});
        litDef.samplers.push_back({"sDetailMap", "detail", -1});
        ShaderResource* lit = LoadShader("lit.qzshader", litDef);
        ShaderFileDef depthDef;
        depthDef.variants.push_back(Variant("depth", kDepthFragment, false));
        // The shadow pass takes its shader from this global, so it is set before any flush and put
        // back to null at the end.
        ShadowMapShader = LoadShader("shadowMap.qzshader", depthDef);
        auto* plain = static_cast<GLShaderProgram*>(lit->variants[0]);
        auto* shadowed = static_cast<GLShaderProgram*>(lit->variants[1]);

        TextureResource* stone = MakeTexture();
        TextureResource* moss = MakeTexture();
        TextureHandle* stoneHandle = TextureHandle::FromTexture(stone);
        TextureHandle* mossHandle = TextureHandle::FromTexture(moss);
        Material* opaque = new Material(lit);
        MaterialTexture* color = opaque->AddTexture();
        color->SetSampler(lit, "color");
        color->SetTexture(stoneHandle);
        // The identity except for element 12, a shift of 0.5 that the opaque draw must show in the
        // device's first uv transform.
        float uv[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.5f, 0, 0, 1};
        color->SetMatrix(uv);
        MaterialTexture* detail = opaque->AddTexture();
        detail->SetSampler(lit, "detail");
        detail->SetTexture(mossHandle);
        const float wave[4] = {1, 2, 3, 4};
        opaque->SetParameter("sWave", wave);
        // Uses the same shader as the opaque material but has no textures and no parameters, so
        // anything left over from an opaque draw shows up in a blended one.
        Material* blended = Material::CreateForShader(lit, 1);
        blended->SetCullMode(0);
        blended->SetDiffuseColor(0x80402010u);

        NotingGeometry* a = new NotingGeometry(1, PositionNormalUvDeclaration);
        NotingGeometry* b = new NotingGeometry(2, PositionNormalUvDeclaration);
        RenderSceneView scene;
        scene.projection.zNear = 1.0f;
        scene.projection.zFar = 101.0f;
        scene.projection.signZ = -1.0f;
        CurrentRenderSceneView = &scene;

        // Submission order: blended, opaque, transformed opaque, opaque, blended.
        RenderQueue queue;
        // Mode 0 keeps the order of submission, so record i belongs to the i-th draw added.
        // Changing materials in between checks that each draw sets its own state.
        queue.Init(0);
        Matrix4 world;
        world.m[12] = 7.0f;
        queue.Add(a, blended);
        queue.Add(a, opaque);
        queue.AddTransformed(b, opaque, world, nullptr);
        queue.Add(b, opaque);
        queue.Add(a, blended);
        // Taken before the flush: one reference is the test's own and three belong to the entries
        // that use this geometry, which makes 4. Flushing must give the three back.
        const int heldA = a->refCount;
        queue.Flush();
        GL_CHECK_EQ(queue.entries.Num(), 0);
        GL_CHECK_EQ(queue.matrices.Num(), 0);
        // Flushing empties the entries but keeps their storage for the next round.
        GL_CHECK(queue.entries.Capacity() > 0);
        GL_CHECK_EQ(heldA, 4);
        GL_CHECK_EQ(a->refCount, 1);
        GL_CHECK_EQ(opaque->refCount, 1);
        GL_CHECK_EQ(static_cast<int>(g_draws.size()), 5);
        if (g_draws.size() == 5) {
            const DrawRecord* d = g_draws.data();
            GL_CHECK_EQ(d[0].tag, 1);
            GL_CHECK(d[0].shader == plain);  // blended: never the shadow variant
            GL_CHECK_EQ(d[0].blendMode, 1);
            GL_CHECK_EQ(d[0].cullMode, 0);
            GL_CHECK(!d[0].depthWrite);
            GL_CHECK_EQ(d[0].unitsUsed, 0);
            GL_CHECK_EQ(d[0].world.m[13], 0.0f);
            GL_CHECK_EQ(d[0].parameterCount, 0);

            GL_CHECK(d[1].shader == shadowed);
            GL_CHECK_EQ(d[1].blendMode, 0);
            GL_CHECK_EQ(d[1].cullMode, 1);
            GL_CHECK(d[1].depthWrite);
            // Textures take units in the order they were added to the material: stone for "color"
            // on unit 0, moss for "detail" on unit 1.
            GL_CHECK_EQ(d[1].unitsUsed, 2);
            GL_CHECK(d[1].unitTextures[0] == stone);
            GL_CHECK(d[1].unitTextures[1] == moss);
            GL_CHECK_EQ(d[1].unitSamplers[0], shadowed->GetUniformLocation("sColorMap"));
            GL_CHECK_EQ(d[1].unitSamplers[1], shadowed->GetUniformLocation("sDetailMap"));
            // Two missing uniforms would both be -1 and still compare equal above, so one location
            // must really exist.
            GL_CHECK(d[1].unitSamplers[0] != -1);
            GL_CHECK_EQ(d[1].uvTransform12, 0.5f);
            GL_CHECK_EQ(d[1].parameterCount, 1);
            // Still no transform: the identity was set once, for the first draw.
            GL_CHECK_EQ(d[1].world.m[13], 99.0f);

            // Draw 2 brings its own matrix. Draw 3 has none, so the identity must be set again,
            // which removes both the 7 in element 12 and the 99 that draw 2 left in element 13.
            GL_CHECK_EQ(d[2].worldCount, 1);
            GL_CHECK_EQ(d[2].world.m[12], 7.0f);
            GL_CHECK_EQ(d[3].world.m[12], 0.0f);
            GL_CHECK_EQ(d[3].world.m[13], 0.0f);
            // An empty parameter list clears the one left behind.
            GL_CHECK_EQ(d[4].parameterCount, 0);
            GL_CHECK(d[4].shader == plain);
        }
        GL_CHECK(device->materialAlpha == 1.0f);
        // The blended material drew last, so its colour 0x80402010 is still on the device, lowest
        // byte first: 0x10 at index 0, 0x80 at index 3.
        GL_CHECK_EQ(device->materialDiffuse[0], 0x10);
        GL_CHECK_EQ(device->materialDiffuse[3], 0x80);

        // A scene without shadows draws receivers with the normal group.
        g_draws.clear();
        scene.receiveShadows = 0;
        queue.Add(a, opaque);
        queue.Flush();
        GL_CHECK(g_draws.size() == 1 && g_draws[0].shader == plain);
        GL_CHECK(g_draws.size() == 1 && g_draws[0].unitSamplers[0] == plain->GetUniformLocation("sColorMap"));

        // A shadow pass draws with the shadow-map shader, front faces culled,
        // without colours, blending or textures.
        g_draws.clear();
        scene.receiveShadows = 1;
        scene.shadowPass = 1;
        // The blended material would set mode 1. Finding 3 in the record shows that the shadow
        // pass left the device's blend mode alone.
        device->SetBlendMode(3);
        queue.Add(a, blended);
        queue.Flush();
        GL_CHECK_EQ(static_cast<int>(g_draws.size()), 1);
        if (g_draws.size() == 1) {
            GL_CHECK(g_draws[0].shader == ShadowMapShader->variants[0]);
            GL_CHECK_EQ(g_draws[0].cullMode, 2);
            GL_CHECK_EQ(g_draws[0].blendMode, 3);
            GL_CHECK_EQ(g_draws[0].unitsUsed, 0);
        }
        scene.shadowPass = 0;

        // Mode 1 groups by variant before depth: the far draw of the lower id
        // comes first. Mode 3 orders back to front.
        g_draws.clear();
        Matrix4 nearWorld;
        nearWorld.m[14] = -2.0f;
        Matrix4 farWorld;
        farWorld.m[14] = -90.0f;
        queue.Init(1);
        queue.AddTransformed(a, opaque, nearWorld, nullptr);   // shadowed, the higher id
        queue.AddTransformed(b, blended, farWorld, nullptr);   // plain
        queue.AddTransformed(a, blended, nearWorld, nullptr);  // plain, nearer
        queue.Flush();
        GL_CHECK_EQ(static_cast<int>(g_draws.size()), 3);
        if (g_draws.size() == 3) {
            // Inside the plain group the nearer draw, at z -2, comes before the one at -90. The
            // shadowed draw comes last, although it was added first and is just as near.
            GL_CHECK(g_draws[0].shader == plain && g_draws[0].world.m[14] == -2.0f);
            GL_CHECK(g_draws[1].shader == plain && g_draws[1].world.m[14] == -90.0f);
            GL_CHECK(g_draws[2].shader == shadowed);
        }
        g_draws.clear();
        queue.Init(3);
        queue.AddTransformed(a, blended, nearWorld, nullptr);
        queue.AddTransformed(b, blended, farWorld, nullptr);
        queue.Flush();
        // The draw at -2 was added first, yet the one at -90 must come out first, so the tags read
        // 2, then 1.
        GL_CHECK(g_draws.size() == 2 && g_draws[0].tag == 2 && g_draws[1].tag == 1);

        // The scene is a local of this function, so the global pointer to it is cleared before it
        // goes away. The device and its texture units likewise let go of shaders and textures
        // before these are released.
        CurrentRenderSceneView = nullptr;
        device->ReleaseResources();
        for (int i = 0; i < device->GetTextureUnitCount(); ++i) {
            device->GetTextureUnit(i).SetTexture(nullptr);
        }
        // Users go before what they use: geometries and materials, then texture handles, then the
        // textures, then the shaders. The database is cleared last, since the shaders' ids refer
        // to its records.
        a->Release();
        b->Release();
        blended->Release();
        opaque->Release();
        stoneHandle->Release();
        mossHandle->Release();
        stone->Release();
        moss->Release();
        ShadowMapShader->Release();
        ShadowMapShader = nullptr;
        lit->Release();
        ReleaseStandardDeclarations();
        ResourceManager::GetDatabase().Clear();
    }));
}
