// Materials: defaults, the 124-byte record field by field, texture records,
// parameters, depth writing, bindings shared between materials and the
// variant a material draws with. No GL context: programs get their uniform
// locations from a stand-in.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "authoring/ByteWriter.h"
#include "authoring/MaterialRecordWriter.h"
#include "engine/platform/os/Log.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialRecord.h"
#include "engine/render/RenderSceneView.h"
#include "engine/render/ShaderBinding.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/StandardShaders.h"
#include "engine/render/TextureHandle.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/engine/render/MaterialFixture.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/FatalChild.h"

namespace {

// A view, not a copy: it holds only while the string is alive and unchanged.
const uint8_t* Bytes(const std::string& blob) { return reinterpret_cast<const uint8_t*>(blob.data()); }

// Supplies the global null texture handle that empty sampler slots refer to. The fixture holds one
// reference to it, which is the base for the reference counts the tests expect.
class MaterialTest : public testing::Test {
protected:
    void SetUp() override {
        m_null = new TextureHandle(nullptr);
        NullTextureHandle = m_null;
    }
    void TearDown() override {
        // Cleared before the Release, so the global never points at a destroyed handle.
        NullTextureHandle = nullptr;
        m_null->Release();
        // Some tests point this at a scene on their own stack; clearing it here covers a test that
        // ended early.
        CurrentRenderSceneView = nullptr;
    }

    // A material on a loaded shader with these samplers, from the record.
    Material* FromRecord(ShaderResource* shader, const MaterialRecordDef& def) {
        // The blob dies when the helper returns, and tests read parameter names afterwards, so the
        // material has to keep copies and no pointers into the record.
        std::string blob = BuildMaterialBlob(def);
        Material* material = new Material(shader);
        material->SetFromRecord(Bytes(blob), Bytes(blob), blob.size(), "test.qzmod");
        return material;
    }

    // Members are destroyed in reverse order. Coming before m_resources, the fake GL entries are
    // in place when the default shader is built and still there when the resource manager shuts
    // down.
    FakeGLPrograms m_gl;
    MaterialResources m_resources;
    TextureHandle* m_null = nullptr;
};

}  // namespace

TEST_F(MaterialTest, NewMaterialHasTheDefaultsAndHoldsItsShader) {
    ShaderResource* shader = MakeShader("plain.qzshader", {FakeVariant()}, {"color"});
    Material* material = new Material(shader);
    // One reference is the test's, the other the material's.
    EXPECT_EQ(shader->refCount, 2);
    EXPECT_EQ(material->refCount, 1);
    EXPECT_EQ(material->ambientColor, 0xFFFFFFFFu);
    EXPECT_EQ(material->diffuseColor, 0xFFFFFFFFu);
    EXPECT_EQ(material->specularColor, 0xFFFFFFFFu);
    EXPECT_EQ(material->specularExponent, 1.0f);
    EXPECT_EQ(material->alpha, 1.0f);
    EXPECT_EQ(material->blendMode, 0);
    EXPECT_EQ(material->cullMode, 1);
    EXPECT_EQ(material->colorMask, 15);
    // Zero does not mean off: it selects the automatic rule, under which an opaque material does
    // write depth.
    EXPECT_EQ(material->depthWrite, 0);
    EXPECT_EQ(material->depthTest, 2);
    EXPECT_EQ(material->alphaTest, 0);
    EXPECT_EQ(material->alphaReference, 0);
    EXPECT_EQ(material->polygonOffsetFactor, 0.0f);
    EXPECT_EQ(material->polygonOffsetUnits, 0.0f);
    EXPECT_EQ(material->lineWidth, 1.0f);
    // 48 is 16 + 32. The bit worth 32 is the one that lets a material take the shadow variant; 16
    // alone does not.
    EXPECT_EQ(material->flags, 48);
    // All bits set.
    EXPECT_EQ(material->lightMask, -1);
    EXPECT_EQ(material->textureCount, 0);
    EXPECT_TRUE(material->parameters.IsEmpty());
    EXPECT_EQ(material->textures[0].texture, nullptr);
    // Even a slot that has no texture yet starts with the identity matrix.
    EXPECT_EQ(std::memcmp(material->textures[0].matrix.m, Matrix4::Identity.m, sizeof(Matrix4)), 0);

    Material* blended = Material::CreateForShader(shader, 3);
    EXPECT_EQ(blended->blendMode, 3);
    blended->Release();
    material->Release();
    EXPECT_EQ(shader->refCount, 1);
    shader->Release();
}

TEST_F(MaterialTest, RecordFieldsLandInTheirFields) {
    ShaderResource* shader = MakeShader("plain.qzshader", {FakeVariant()}, {});
    MaterialRecordDef def;
    def.shaderName = "Shaders/lit.qzshader";
    def.ambientColor = 0x04030201u;
    // The material's alpha is taken from this top byte: 0x80 is 128, so alpha becomes 128 / 255,
    // about 0.502.
    def.diffuseColor = 0x80302010u;  // alpha byte 128
    def.specularColor = 0xF0E0D0C0u;
    def.specularExponent = 12.5f;
    def.blendMode = 2;
    def.cullMode = 2;
    def.depthTest = 5;
    def.depthWrite = 1;
    def.alphaTest = 4;
    def.alphaReference = 200;
    def.flags = 16;
    def.lightMask = 0x00000006u;
    def.parameters.push_back({"sWave", {1, 2, 3, 4}});
    def.parameters.push_back({"sTint", {0.5f, 0.25f, 0, 1}});
    def.parameters.push_back({"sWave", {5, 6, 7, 8}});  // the later value wins
    Material* material = FromRecord(shader, def);

    EXPECT_EQ(material->ambientColor, 0x04030201u);
    EXPECT_EQ(material->diffuseColor, 0x80302010u);
    EXPECT_EQ(material->specularColor, 0xF0E0D0C0u);
    EXPECT_EQ(material->specularExponent, 12.5f);
    EXPECT_FLOAT_EQ(material->alpha, 128.0f / 255.0f);
    EXPECT_EQ(material->blendMode, 2);
    EXPECT_EQ(material->cullMode, 2);
    EXPECT_EQ(material->depthTest, 5);
    EXPECT_EQ(material->depthWrite, 1);
    EXPECT_EQ(material->alphaTest, 4);
    EXPECT_EQ(material->alphaReference, 200);
    EXPECT_EQ(material->flags, 16);
    EXPECT_EQ(material->lightMask, 6);
    // Three records leave two entries: the second "sWave" overwrites the first in place, so it
    // stays ahead of "sTint".
    ASSERT_EQ(material->parameters.entries.Num(), 2);
    EXPECT_STREQ(material->parameters.entries[0].name, "sWave");
    EXPECT_EQ(material->parameters.entries[0].value[0], 5.0f);
    EXPECT_EQ(material->parameters.entries[0].value[3], 8.0f);
    EXPECT_STREQ(material->parameters.entries[1].name, "sTint");
    EXPECT_EQ(material->parameters.entries[1].value[1], 0.25f);
    material->Release();

    // The bytes at their offsets, as the engine's reader sees them; the
    // unread bytes 0-11 and 98-99 may hold anything.
    std::string blob = BuildMaterialBlob(def);
    // A parameter record takes 48 bytes: a name field of 32 and four floats of 4.
    ASSERT_EQ(blob.size(), size_t{124 + 3 * 48});
    for (int i = 0; i < 12; ++i) blob[i] = '\x7F';
    blob[98] = blob[99] = '\x7F';
    MaterialRecordData data;
    ReadMaterialRecord(Bytes(blob), Bytes(blob), blob.size(), "test.qzmod", &data);
    EXPECT_STREQ(data.shaderName, "Shaders/lit.qzshader");
    EXPECT_EQ(blob[12], 'S');
    // Colours are stored lowest byte first. The ambient colour 0x04030201 starts at 76 with 0x01,
    // and the diffuse colour 0x80302010 follows at 80, which puts its alpha byte at 83.
    EXPECT_EQ(static_cast<uint8_t>(blob[76]), 0x01);  // red lowest
    EXPECT_EQ(static_cast<uint8_t>(blob[83]), 0x80);
    EXPECT_EQ(data.alphaReference, 200);
    EXPECT_EQ(data.textureRecordCount, 0);
    EXPECT_EQ(data.parameterRecordCount, 3);
    // Without texture records the parameter table follows the 124-byte record directly. The reader
    // returns a pointer into the blob, not a copy.
    EXPECT_EQ(data.parameterRecords, Bytes(blob) + 124);
    shader->Release();
}

TEST_F(MaterialTest, ParameterListReplacesByExactName) {
    ShaderParameterList list;
    list.Init();
    const float a[4] = {1, 2, 3, 4};
    const float b[4] = {9, 8, 7, 6};
    list.Set("sGlow", a);
    // Names differing only in case are separate parameters, so the replacement below must leave
    // this one at its old value.
    list.Set("sglow", a);
    list.Set("sGlow", b);
    ASSERT_EQ(list.entries.Num(), 2);
    EXPECT_EQ(list.Find("sGlow")->value[0], 9.0f);
    EXPECT_EQ(list.Find("sglow")->value[0], 1.0f);
    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    // Clear drops the entries but keeps their storage for the next use.
    EXPECT_GE(list.entries.Capacity(), 2);
    list.entries.Clear();

    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ShaderParameterList longName;
        const float v[4] = {0, 0, 0, 0};
        longName.Set("sAParameterNameOfThirtyTwoChars", v);  // 31 fit
        // Printed between the two calls, to prove that the 31-character name was accepted and that
        // the one with 32, which leaves no room for the terminator, was the one that failed.
        std::printf("31 fit\n");
        longName.Set("sAParameterNameOfThirtyTwoCharsX", v);
    });
    EXPECT_NE(r.out.find("31 fit"), std::string::npos) << r.out;
    ExpectFatalExit(r, "string: failed to copy string 'sAParameterNameOfThirtyTwoCharsX'");
}

// Slots follow the shader's samplers, not the records: each sampler looks for the first record
// with its name. So "color" in slot 0 takes the third record, "detail" the second, "glow" the
// fifth, and "normal" finds none.
TEST_F(MaterialTest, TextureRecordsFillOneSlotPerSampler) {
    ShaderResource* shader = MakeShader("four.qzshader", {FakeVariant()}, {"color", "detail", "normal", "glow"});
    MaterialRecordDef def;
    def.shaderName = "Shaders/lit.qzshader";
    def.textures.push_back({"unknown", "Textures/moss.png", 1, 1});  // no such sampler: ignored
    def.textures.push_back({"detail", "NuLl", -3, 4});
    def.textures.push_back({"color", "Textures/stone.qztex", 7, -8});
    def.textures.push_back({"color", "Textures/moss.png", 1, 1});  // the first record wins
    def.textures.push_back({"glow", "", 2, 3});
    Material* material = FromRecord(shader, def);

    ASSERT_EQ(material->textureCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(material->textures[i].sampler, &shader->samplers[i]) << "slot " << i;
    // color: the named texture, with the record's modes.
    TextureHandle* stone = material->textures[0].texture;
    ASSERT_NE(stone, nullptr);
    ASSERT_NE(stone->texture, nullptr);
    EXPECT_STREQ(ResourceManager::GetDatabase().GetRecord(stone->texture->id)->name, "stone.qztex");
    // Only the material holds this handle; nothing else was given a reference.
    EXPECT_EQ(stone->refCount, 1);
    EXPECT_EQ(material->textures[0].modeA, 7);
    EXPECT_EQ(material->textures[0].modeB, -8);
    // detail: "NULL" in any case gives the null texture; the modes are kept.
    EXPECT_EQ(material->textures[1].texture, NullTextureHandle);
    EXPECT_EQ(material->textures[1].modeA, -3);
    EXPECT_EQ(material->textures[1].modeB, 4);
    // normal: no record, the null texture and untouched modes.
    EXPECT_EQ(material->textures[2].texture, NullTextureHandle);
    EXPECT_EQ(material->textures[2].modeA, 0);
    // glow: an empty name is the null texture too.
    EXPECT_EQ(material->textures[3].texture, NullTextureHandle);
    EXPECT_EQ(material->textures[3].modeA, 2);
    // The fixture's own reference plus one for each of the slots detail, normal and glow.
    EXPECT_EQ(NullTextureHandle->refCount, 4);

    // Case variants of NULL, and a texture that is not there.
    const char* const nulls[] = {"NULL", "null", "Null", "nULL"};
    for (const char* name : nulls) {
        MaterialRecordDef one;
        one.textures.push_back({"color", name, 0, 0});
        Material* m = FromRecord(shader, one);
        EXPECT_EQ(m->textures[0].texture, NullTextureHandle) << name;
        m->Release();
    }
    // A name that cannot be found is not treated like "NULL": the slot gets a handle on the
    // texture type's default texture.
    MaterialRecordDef missing;
    missing.textures.push_back({"color", "Textures/none.qztex", 0, 0});
    Material* m = FromRecord(shader, missing);
    EXPECT_EQ(m->textures[0].texture->texture, m_resources.defaultTexture);
    m->Release();

    material->Release();
    EXPECT_EQ(NullTextureHandle->refCount, 1);
    shader->Release();
}

TEST_F(MaterialTest, SamplersPastTheFourthGetNoSlot) {
    // Four slots: a fifth sampler is left out (a binding tracks four only),
    // and asking for a fifth slot by hand is fatal.
    ShaderResource* shader =
        MakeShader("five.qzshader", {FakeVariant()}, {"color", "detail", "normal", "glow", "extra"});
    MaterialRecordDef def;
    // The shader does have this sampler, but as the fifth it gets no slot, so the record has no
    // effect and all four slots keep the null texture.
    def.textures.push_back({"extra", "Textures/stone.qztex", 0, 0});
    Material* material = FromRecord(shader, def);
    EXPECT_EQ(material->textureCount, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(material->textures[i].texture, NullTextureHandle);
    VertexDeclaration* declaration = MakeDeclaration(1, 0, 0);
    ShaderBinding* binding = material->GetBinding(declaration);
    // "sGlowMap" has index 3 in the name list, so program 1 gives 1 * 100 + 3 + 1 = 104.
    EXPECT_EQ(binding->normal.samplerLocations[3], FakeUniformLocation(1, "sGlowMap"));
    material->Release();
    declaration->Release();

    ChildResult r = RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        Material* full = new Material(shader);
        for (int i = 0; i < 4; ++i) full->AddTexture();
        // Shows that four calls went through and that the fifth is the fatal one.
        std::printf("four slots\n");
        full->AddTexture();
    });
    EXPECT_NE(r.out.find("four slots"), std::string::npos) << r.out;
    ExpectFatalExit(r, "Material: no texture slot left in a material of shader five.qzshader");
    shader->Release();
}

TEST_F(MaterialTest, BadRecordsStopWithTheFileName) {
    struct Case {
        const char* what;
        // Applied to a private copy of the good blob, so the damages do not add up.
        std::function<void(std::string&)> damage;
        const char* message;
    };
    // The good blob is 271 bytes: 124 for the record, 99 for the texture record and 48 for the
    // parameter record. Moving the texture table to 271 - 98 = 173 makes it end at 272, one byte
    // too far; 271 - 47 = 224 does the same for the parameters. Setting byte 115, the top of the
    // count, asks for over a billion textures. The name cases fill whole fields, leaving no
    // terminator. The last two copy 21 bytes, which is 20 characters and the terminator.
    const Case cases[] = {
        {"texture table past the end", [](std::string& b) { b[108] = static_cast<char>(b.size() - 98); },
         "Material: bad record in bad.qzscn (texture records)"},
        {"huge texture count", [](std::string& b) { b[115] = 0x40; }, "(texture records)"},
        {"parameter table past the end", [](std::string& b) { b[116] = static_cast<char>(b.size() - 47); },
         "(parameter records)"},
        {"unterminated shader name", [](std::string& b) { std::memset(&b[12], 'a', 64); }, "(shader name)"},
        {"unterminated sampler name", [](std::string& b) { std::memset(&b[124], 'a', 32); }, "(sampler name)"},
        {"unterminated texture name", [](std::string& b) { std::memset(&b[124 + 32], 'a', 65); }, "(texture name)"},
        {"unterminated parameter name", [](std::string& b) { std::memset(&b[124 + 99], 'a', 32); }, "(parameter name)"},
        {"shader of another type", [](std::string& b) { std::memcpy(&b[12], "Textures/stone.qztex", 21); },
         "Material: Textures/stone.qztex is not a shader (in bad.qzscn)"},
        {"texture of another type", [](std::string& b) { std::memcpy(&b[124 + 32], "Shaders/lit.qzshader", 21); },
         "Material: Shaders/lit.qzshader is not a texture (in bad.qzscn)"},
    };
    // One texture and one parameter record, so that each offset the damages touch holds real data.
    MaterialRecordDef def;
    def.shaderName = "Shaders/lit.qzshader";
    def.textures.push_back({"color", "Textures/stone.qztex", 0, 0});
    def.parameters.push_back({"sWave", {1, 2, 3, 4}});
    const std::string good = BuildMaterialBlob(def);
    {
        // The undamaged record has to work first; otherwise the failures below would prove nothing
        // about the damage.
        Material* material = Material::CreateFromRecord(Bytes(good), Bytes(good), good.size(), "good.qzscn");
        EXPECT_STREQ(material->shader->GetName(), "lit.qzshader");
        // "lit.qzshader" loads with two samplers, so there are two slots although the record names
        // one texture.
        EXPECT_EQ(material->textureCount, 2);
        EXPECT_EQ(material->shader->refCount, 1);  // the load's own reference is dropped
        material->Release();
    }
    for (const Case& c : cases) {
        std::string blob = good;
        c.damage(blob);
        // A bad record ends the process, so each case runs in a child of its own.
        ChildResult r = RunInChild([&] {
            CreateLog(StdoutAndFileSink);
            Material::CreateFromRecord(Bytes(blob), Bytes(blob), blob.size(), "bad.qzscn");
        });
        SCOPED_TRACE(c.what);
        ExpectFatalExit(r, c.message);
    }
}

TEST_F(MaterialTest, DepthWriteFollowsTheAutoRule) {
    ShaderResource* shader = MakeShader("plain.qzshader", {FakeVariant()}, {});
    // With depthWrite 0 the blend mode decides: modes 0 and 5 write, 1 to 4 do not, unless an
    // alpha test is on, as in {1, 5, 0}. A value of 1 turns writing off even for an opaque
    // material, and 2 turns it on even for a blended one.
    struct Case {
        int blend, alphaTest, depthWrite;
        bool writes;
    } const cases[] = {
        {0, 0, 0, true},  {1, 0, 0, false}, {1, 5, 0, true},  {2, 0, 0, false}, {3, 0, 0, false},
        {4, 0, 0, false}, {5, 0, 0, true},  {0, 0, 1, false}, {1, 0, 2, true},  {0, 3, 1, false},
    };
    // One material goes through all the cases, so nothing from an earlier case may stick.
    Material* material = new Material(shader);
    for (const Case& c : cases) {
        material->SetBlendMode(c.blend);
        material->alphaTest = c.alphaTest;
        material->SetDepthWrite(c.depthWrite);
        EXPECT_EQ(material->WritesDepth(), c.writes)
            << "blend " << c.blend << " alpha test " << c.alphaTest << " depth write " << c.depthWrite;
    }
    material->Release();
    shader->Release();
}

TEST_F(MaterialTest, VariantChoiceScoresTheDeclaration) {
    // Variants in file order: plain, uv, uv+colour, skinned uv, shadowed uv,
    // and a copy of uv that must lose every tie to the first.
    ShaderResource* shader = MakeShader(
        "many.qzshader", {{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}, {1, 0, 4, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}}, {});
    // An exact match wins where there is one. Three bones still take the four-bone variant, two
    // fall back to plain uv. A second uv set is ignored, and two colour sets without uv end at the
    // plain variant. With shadows wanted, a skinned layout keeps the skinned variant rather than
    // the shadowed one, which has no bones.
    struct Case {
        int texCoords, colors, bones;
        bool shadows;
        int expected;
    } const cases[] = {
        {0, 0, 0, false, 0}, {1, 0, 0, false, 1}, {1, 1, 0, false, 2}, {1, 0, 4, false, 3}, {1, 0, 3, false, 3},
        {1, 0, 2, false, 1}, {1, 0, 0, true, 4},  {2, 0, 0, false, 1}, {0, 2, 0, false, 0}, {1, 0, 4, true, 3},
    };
    for (const Case& c : cases) {
        VertexDeclaration* declaration = MakeDeclaration(c.texCoords, c.colors, c.bones);
        EXPECT_EQ(ChooseShaderVariant(shader, declaration, c.shadows), shader->variants[c.expected])
            << c.texCoords << " uv sets, " << c.colors << " colour sets, " << c.bones << " bones, shadows "
            << c.shadows;
        declaration->Release();
    }
    // Without a declaration there is nothing to score, so the first variant is taken even though
    // shadows were asked for.
    EXPECT_EQ(ChooseShaderVariant(shader, nullptr, true), shader->variants[0]);
    // A lone variant is chosen however badly it fits: this one wants two colour sets and four
    // bones, and the layout has neither.
    ShaderResource* single = MakeShader("single.qzshader", {{0, 2, 4, 1}}, {});
    VertexDeclaration* uv = MakeDeclaration(1, 0, 0);
    EXPECT_EQ(ChooseShaderVariant(single, uv, false), single->variants[0]);
    uv->Release();
    single->Release();
    shader->Release();

    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ShaderResource* empty = MakeShader("empty.qzshader", {}, {});
        ChooseShaderVariant(empty, nullptr, false);
    });
    ExpectFatalExit(r, "shader: shader empty.qzshader has no variants");
}

TEST_F(MaterialTest, BindingsAreSharedAndHoldTheirLocations) {
    // Program 1: no shadows; program 2: shadows, and even, so no "sShadowMap".
    // Program 3 (shadow-map shader) is odd and has one.
    ShaderResource* shader = MakeShader("lit2.qzshader", {{1, 0, 0, 0}, {1, 0, 0, 1}}, {"color", "detail"}, 1);
    ShaderResource* shadowMap = MakeShader("shadowMap.qzshader", {{0, 0, 0, 0}}, {}, 3);
    // The shadow pass takes its shader from this global. It is put back to null at the end, before
    // the test lets the shader go.
    ShadowMapShader = shadowMap;
    VertexDeclaration* declaration = MakeDeclaration(1, 0, 0);
    VertexDeclaration* other = MakeDeclaration(0, 1, 0);
    // Other bindings may already be listed, so later counts are relative to this one.
    const int listed = ShaderBindingList.Num();

    Material* first = new Material(shader);
    Material* second = new Material(shader);
    ShaderBinding* binding = first->GetBinding(declaration);
    EXPECT_EQ(ShaderBindingList.Num(), listed + 1);
    EXPECT_EQ(binding->refCount, 1);
    // One reference is the test's, the other the binding's. The material holds the declaration
    // only through its binding.
    EXPECT_EQ(declaration->refCount, 2);
    EXPECT_EQ(first->GetBinding(declaration), binding);  // the material's own list first
    // Asking again through the same material adds no reference, since the material already lists
    // the binding.
    EXPECT_EQ(binding->refCount, 1);
    EXPECT_EQ(second->GetBinding(declaration), binding);  // then the global list
    // The count is one per material that lists the binding.
    EXPECT_EQ(binding->refCount, 2);
    EXPECT_EQ(ShaderBindingList.Num(), listed + 1);

    EXPECT_EQ(binding->shader, shader);
    EXPECT_EQ(binding->normal.variant, shader->variants[0]);
    EXPECT_EQ(binding->shadow.variant, shader->variants[1]);
    EXPECT_EQ(binding->normal.samplerLocations[0], FakeUniformLocation(1, "sColorMap"));
    EXPECT_EQ(binding->normal.samplerLocations[1], FakeUniformLocation(1, "sDetailMap"));
    // The shader has two samplers, so slots 2 and 3 stay at -1.
    EXPECT_EQ(binding->normal.samplerLocations[2], -1);
    EXPECT_EQ(binding->normal.samplerLocations[3], -1);
    EXPECT_EQ(binding->normal.shadowMapLocation, FakeUniformLocation(1, "sShadowMap"));
    EXPECT_EQ(binding->shadow.samplerLocations[0], FakeUniformLocation(2, "sColorMap"));
    EXPECT_EQ(binding->shadow.shadowMapLocation, -1);

    // Another layout is another binding; the shadow pass takes the
    // shadow-map shader's binding.
    ShaderBinding* secondLayout = first->GetBinding(other);
    EXPECT_NE(secondLayout, binding);
    // During a shadow pass GetBinding ignores the material's own shader and returns what
    // GetShadowBinding would. The global goes back to null right after the call, or the clone
    // further down would get the shadow binding too.
    RenderSceneView pass;
    pass.shadowPass = 1;
    CurrentRenderSceneView = &pass;
    ShaderBinding* shadowBinding = first->GetBinding(declaration);
    CurrentRenderSceneView = nullptr;
    EXPECT_EQ(shadowBinding->shader, shadowMap);
    EXPECT_EQ(shadowBinding, second->GetShadowBinding(declaration));
    // The first material now lists the normal layout, the other layout and the shadow binding; the
    // second lists the normal and the shadow one.
    EXPECT_EQ(first->bindings.Num(), 3);
    EXPECT_EQ(ShaderBindingList.Num(), listed + 3);

    // A clone lists the same bindings with references of its own.
    Material* clone = first->Clone();
    // The first material, the second and the clone.
    EXPECT_EQ(binding->refCount, 3);
    EXPECT_EQ(clone->GetBinding(declaration), binding);
    clone->Release();

    // The last material that lists a binding ends it, and the list closes up.
    first->Release();
    // The binding for the other layout was listed by the first material alone, so it ends here.
    // The shadow binding moves up from listed + 2 to listed + 1, and the order of the rest is
    // kept.
    EXPECT_EQ(ShaderBindingList.Num(), listed + 2);
    EXPECT_EQ(ShaderBindingList[listed], binding);
    EXPECT_EQ(ShaderBindingList[listed + 1], shadowBinding);
    second->Release();
    EXPECT_EQ(ShaderBindingList.Num(), listed);
    // With every binding gone, only the test's own reference to the layout is left.
    EXPECT_EQ(declaration->refCount, 1);
    ShadowMapShader = nullptr;
    declaration->Release();
    other->Release();
    shadowMap->Release();
    shader->Release();
}

TEST_F(MaterialTest, ShadowVariantOnlyForOpaqueReceivers) {
    ShaderResource* shader = MakeShader("lit3.qzshader", {{1, 0, 0, 0}, {1, 0, 0, 1}}, {"color"}, 1);
    VertexDeclaration* declaration = MakeDeclaration(1, 0, 0);
    Material* material = new Material(shader);
    ShaderBinding* binding = material->GetBinding(declaration);
    ShaderVariant* normal = binding->normal.variant;
    ShaderVariant* shadow = binding->shadow.variant;
    RenderSceneView scene;
    // The shadow variant needs all of this at once: blend mode 0, no alpha test, the flag bit
    // worth 32, and a scene that receives shadows or no scene at all. Blend mode 5 counts as not
    // opaque here, although the automatic depth rule lets it write depth.
    struct Case {
        int blend, alphaTest, flags;
        int sceneState;  // 0 no scene, 1 receiving scene, 2 scene without shadows
        bool shadowVariant;
    } const cases[] = {
        {0, 0, 48, 0, true},  {0, 0, 48, 1, true},  {0, 0, 48, 2, false}, {1, 0, 48, 1, false}, {1, 0, 48, 0, false},
        {5, 0, 48, 1, false}, {0, 2, 48, 1, false}, {0, 0, 16, 1, false}, {0, 0, 32, 1, true},
    };
    // The binding stays the same throughout; the choice between its two variants is made anew from
    // the material's state and the current scene.
    for (const Case& c : cases) {
        material->SetBlendMode(c.blend);
        material->alphaTest = c.alphaTest;
        material->flags = c.flags;
        scene.receiveShadows = c.sceneState == 1 ? 1 : 0;
        CurrentRenderSceneView = c.sceneState == 0 ? nullptr : &scene;
        EXPECT_EQ(material->SelectVariant(binding), c.shadowVariant ? shadow : normal)
            << "blend " << c.blend << " alpha test " << c.alphaTest << " flags " << c.flags << " scene "
            << c.sceneState;
    }
    CurrentRenderSceneView = nullptr;
    material->Release();
    declaration->Release();
    shader->Release();
}

TEST_F(MaterialTest, MaterialsFromTexturesAndFiles) {
    ShaderResource* textureShader = MakeShader("texture.qzshader", {FakeVariant()}, {"color"});
    TextureShader = textureShader;
    // The upper-case ending shows that the extension is compared without regard to case, and that
    // the file is still found.
    Material* fromFile = Material::CreateFromTextureFile("Textures/stone.QZTEX");
    ASSERT_NE(fromFile, nullptr);
    EXPECT_EQ(fromFile->shader, textureShader);
    EXPECT_EQ(fromFile->blendMode, 0);
    EXPECT_EQ(fromFile->textureCount, 1);
    EXPECT_EQ(fromFile->textures[0].sampler, &textureShader->samplers[0]);
    EXPECT_EQ(fromFile->textures[0].texture->refCount, 1);
    // A name without the .qztex ending gives null and no material, even though the fixture
    // registers "jpg" as a texture extension.
    EXPECT_EQ(Material::CreateFromTextureFile("Textures/stone.jpg"), nullptr);
    EXPECT_EQ(Material::CreateFromTextureFile("Textures/stone"), nullptr);

    Material* fromHandle = Material::CreateFromTexture(fromFile->textures[0].texture, 1);
    EXPECT_EQ(fromHandle->blendMode, 1);
    EXPECT_EQ(fromHandle->textures[0].texture, fromFile->textures[0].texture);
    // Both materials share one handle, each with a reference of its own.
    EXPECT_EQ(fromFile->textures[0].texture->refCount, 2);
    EXPECT_FALSE(fromHandle->IsLoaded());  // the file is still being read
    // Loading the same name again returns the resource the material already uses, and pumping the
    // queue finishes it, so the material becomes loaded without being touched.
    Resource* stone = m_resources.LoadAndWait("Textures/stone.qztex");
    EXPECT_TRUE(fromHandle->IsLoaded());
    stone->Release();
    fromHandle->Release();
    fromFile->Release();
    // Cleared before the shader's last Release below, so the global does not outlive it.
    TextureShader = nullptr;

    ChildResult r = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        // Set in the child only, so the parent's global stays null. The texture shader must have a
        // sampler named exactly "color"; having just "detail" is fatal.
        TextureShader = MakeShader("nocolor.qzshader", {FakeVariant()}, {"detail"});
        Material::CreateFromTextureFile("Textures/stone.qztex");
    });
    ExpectFatalExit(r, "shader: could not find sampler 'color' in shader nocolor.qzshader");
    textureShader->Release();
}
