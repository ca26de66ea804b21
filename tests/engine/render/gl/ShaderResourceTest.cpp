// Shader files written by the authoring writer, loaded into GL programs
// against Mesa: variants, ids, attribute masks, uniforms, samplers, and the
// fatal paths of bad files and failing sources.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "authoring/ShaderFileWriter.h"
#include "engine/math/Matrix4.h"
#include "engine/platform/os/DataBuffer.h"
#include "engine/platform/os/Log.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "tests/support/BytePatch.h"
#include "tests/support/FatalChild.h"
#include "tests/support/GLTestWindow.h"
#include "tests/support/TempDir.h"

namespace {

// Uses one matrix and two attributes, so a program linked from it should report locations for just
// those. The id test relies on this: its mask is 65 = 1 + 64, and vNormal and sShadowMatrix come
// back as -1.
const char kColorVertex[] = R"(#version 120
uniform mat4 sLocalToProjMatrix;
attribute vec4 vPosition;
attribute vec4 vColor0;
varying vec4 fColor;
void main() {
    gl_Position = sLocalToProjMatrix * vPosition;
    fColor = vColor0;
}
)";

const char kColorFragment[] = R"(#version 120
varying vec4 fColor;
void main() {
    gl_FragColor = fColor;
}
)";

// Both matrices feed gl_Position because GL may drop a uniform that does not affect the output,
// and a dropped uniform has location -1. Removing the sShadowMatrix term would break the checks
// that this program has it.
const char kLitVertex[] = R"(#version 120
uniform mat4 sLocalToProjMatrix;
uniform mat4 sShadowMatrix;
attribute vec4 vPosition;
attribute vec3 vNormal;
attribute vec2 vTexCoord0;
varying vec2 fTexCoord;
varying vec3 fNormal;
void main() {
    gl_Position = sLocalToProjMatrix * vPosition + sShadowMatrix * vPosition;
    fTexCoord = vTexCoord0;
    fNormal = vNormal;
}
)";

// Multiplying by fNormal.z keeps vNormal active through the varying, and sampling both maps keeps
// both sampler uniforms active. Simplifying this expression would change the lit attribute mask of
// 1 | 2 | 16.
const char kLitFragment[] = R"(#version 120
uniform sampler2D sColorMap;
uniform sampler2D sDetailMap;
varying vec2 fTexCoord;
varying vec3 fNormal;
void main() {
    gl_FragColor = texture2D(sColorMap, fTexCoord) * texture2D(sDetailMap, fTexCoord) * fNormal.z;
}
)";

// The source names built here show up in compile and link errors: variant bad yields bad.vert and
// bad.frag, which the failure test searches for. Fields not set here keep the defaults of
// ShaderVariantDef.
ShaderVariantDef Variant(const std::string& name, const char* vertex, const char* fragment) {
    ShaderVariantDef v;
    v.name = name;
    v.vertexName = name + ".vert";
    v.vertexSource = vertex;
    v.fragmentName = name + ".frag";
    v.fragmentSource = fragment;
    return v;
}

// A refused definition is recorded with EXPECT_TRUE, since gtest's ASSERT macros cannot be used in
// a function that returns a value. The caller then carries on with whatever bytes hold.
std::string Build(const ShaderFileDef& def) {
    std::string bytes;
    std::string error;
    EXPECT_TRUE(BuildShaderFile(def, &bytes, &error)) << error;
    return bytes;
}

// Three variants and two samplers.
ShaderFileDef ThreeVariants() {
    ShaderFileDef def;
    def.variants.push_back(Variant("colored", kColorVertex, kColorFragment));
    def.variants[0].colorSets = 1;
    ShaderVariantDef lit = Variant("lit", kLitVertex, kLitFragment);
    lit.texCoordSets = 1;
    lit.maxPointLights = 4;
    lit.maxSpotLights = 2;
    lit.maxDirectionalLights = 1;
    def.variants.push_back(lit);
    // Starts as a copy of lit, so it keeps the light counts and also the source names lit.vert and
    // lit.frag; only the variant name and the fields below differ.
    ShaderVariantDef shadowed = lit;
    // Exactly 31 characters, the longest name that still leaves room for a terminator in a 32-byte
    // field.
    shadowed.name = "litShadowedSkinnedVariantName31";
    shadowed.receivesShadows = true;
    // The shared source reads no bone data. The value only has to travel through the file into the
    // loaded variant, as does the second texture coordinate set.
    shadowed.boneInfluences = 4;
    shadowed.texCoordSets = 2;
    def.variants.push_back(shadowed);
    def.samplers.push_back({"sColorMap", "color", 0});
    def.samplers.push_back({"sDetailMap", "detail", -1});
    return def;
}

// Smallest definition with a program: loading it takes a single variant id, which the id
// arithmetic in the tests counts on.
ShaderFileDef OneVariant() {
    ShaderFileDef def;
    def.variants.push_back(Variant("only", kColorVertex, kColorFragment));
    return def;
}

// A shader resource named name in the manager's database.
ShaderResource* NewShader(const char* name) {
    // The id is made from the index of the record just allocated, so the database must have been
    // initialised first. Callers give the shader back with Release.
    ResourceDatabase& database = ResourceManager::GetDatabase();
    ResourceRecord* record = database.AllocRecord(name);
    return new ShaderResource(MakeResourceId(kShaderResourceType, database.GetIndex(record)));
}

void LoadBytes(ShaderResource* shader, const std::string& bytes) {
    // Wrap takes a pointer into the string, so bytes has to stay alive and unchanged until Load
    // has returned. The const_cast is there only to match the pointer type.
    DataBuffer* data = DataBuffer::Wrap(const_cast<char*>(bytes.data()), static_cast<uint32_t>(bytes.size()));
    shader->Load(data);
    data->Release();
}

// Loads bytes as name in a child; with GL when withGL.
ChildResult LoadInChild(const std::string& bytes, const char* name, bool withGL) {
    // Runs entirely inside the child, which sets up its own 16-record database. The line "loaded"
    // is printed only if Load returns, so a fatal load never gets that far.
    auto body = [&] {
        ResourceManager::GetDatabase().Init(16);
        ShaderResource* shader = NewShader(name);
        LoadBytes(shader, bytes);
        std::printf("loaded\n");
        shader->Release();
        ResourceManager::GetDatabase().Clear();
    };
    if (withGL) return RunWithGL(body);
    // Without GL the log has to be created here, before the load, so that a fatal message goes to
    // the child's stdout, where the parent looks for it.
    return RunInChild([&] {
        CreateLog(StdoutAndFileSink);
        body();
    });
}

// A global because GL entry points are plain function pointers, which leaves the replacement below
// no way to carry state of its own.
int g_matrixUploads = 0;
// Counts the call and forwards nothing, so no uniform changes while it is installed. The
// signature, including APIENTRY, must match the GL entry it replaces.
void APIENTRY CountMatrixUpload(GLint, GLsizei, GLboolean, const GLfloat*) { ++g_matrixUploads; }

// Gives each test a fresh 64-record database. Child bodies that call NewShader without their own
// Init depend on this one.
class ShaderResourceTest : public testing::Test {
protected:
    void SetUp() override { ResourceManager::GetDatabase().Init(64); }
    void TearDown() override { ResourceManager::GetDatabase().Clear(); }
};

}  // namespace

TEST_F(ShaderResourceTest, VariantsCompileLinkAndGetConsecutiveIds) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    // Both files are built before the child starts, so a failure inside Build is reported by gtest
    // in the test process.
    std::string three = Build(ThreeVariants());
    std::string one = Build(OneVariant());
    ExpectCleanGLRun(RunWithGL([&] {
        ShaderResource* first = NewShader("first.qzshader");
        // State before any load: no ids taken, and a size that covers the bare object alone.
        GL_CHECK_EQ(first->firstVariantId, -1);
        GL_CHECK_EQ(first->GetLoadFlags(), 1);
        GL_CHECK_EQ(first->sizes[0], 60);
        LoadBytes(first, three);
        GL_CHECK_EQ(first->loaded, 1);
        GL_CHECK_EQ(first->variants.Num(), 3);
        GL_CHECK_EQ(first->firstVariantId, 0);
        // Each variant adds 356 bytes and each sampler 68 to the bare 60: 60 + 1068 + 136 = 1264.
        // Changing the size of any of these structures means updating these figures.
        GL_CHECK_EQ(first->sizes[0], 60 + 3 * 356 + 2 * 68);
        GL_CHECK_EQ(first->sizes[1], 0);

        auto* colored = static_cast<GLShaderProgram*>(first->variants[0]);
        auto* lit = static_cast<GLShaderProgram*>(first->variants[1]);
        auto* shadowed = static_cast<GLShaderProgram*>(first->variants[2]);
        GL_CHECK(colored->program != 0 && lit->program != 0 && shadowed->program != 0);
        GL_CHECK(std::strcmp(colored->name, "colored") == 0);
        GL_CHECK(std::strcmp(shadowed->name, "litShadowedSkinnedVariantName31") == 0);
        GL_CHECK(colored->shader == first);
        GL_CHECK_EQ(colored->id, 0);
        GL_CHECK_EQ(lit->id, 1);
        GL_CHECK_EQ(shadowed->id, 2);
        // Only the attributes a program declares and uses have locations.
        GL_CHECK_EQ(colored->attributeMask, 65);
        GL_CHECK_EQ(lit->attributeMask, 1 | 2 | 16);
        GL_CHECK_EQ(colored->attributeLocations[kVertexUsageNormal], -1);
        GL_CHECK(colored->attributeLocations[kVertexUsageColor0] != -1);
        GL_CHECK(colored->uniformLocations[kUniformLocalToProjMatrix] != -1);
        GL_CHECK_EQ(colored->uniformLocations[kUniformShadowMatrix], -1);
        GL_CHECK(lit->uniformLocations[kUniformShadowMatrix] != -1);
        GL_CHECK(lit->HasUniform("sColorMap"));
        GL_CHECK(!colored->HasUniform("sColorMap"));
        // From here on the values come from the variant records, not from GL: they repeat what
        // ThreeVariants wrote.
        GL_CHECK_EQ(colored->colorSets, 1);
        GL_CHECK_EQ(colored->receivesShadows, 0);
        GL_CHECK_EQ(lit->texCoordSets, 1);
        GL_CHECK_EQ(lit->maxPointLights, 4);
        GL_CHECK_EQ(lit->maxSpotLights, 2);
        GL_CHECK_EQ(lit->maxDirectionalLights, 1);
        GL_CHECK_EQ(shadowed->receivesShadows, 1);
        GL_CHECK_EQ(shadowed->boneInfluences, 4);
        GL_CHECK_EQ(shadowed->texCoordSets, 2);

        GL_CHECK_EQ(first->samplerCount, 2);
        const ShaderSampler* detail = first->FindSampler("detail");
        GL_CHECK(std::strcmp(detail->uniformName, "sDetailMap") == 0);
        // A sampler record is 65 bytes, two 32-byte names and one more byte, so -1 has to survive
        // being stored in a single signed byte.
        GL_CHECK_EQ(detail->textureMatrixIndex, -1);
        GL_CHECK_EQ(first->FindSampler("color")->textureMatrixIndex, 0);

        // Setters skip what the program lacks without calling GL.
        colored->Use();
        // GL silently ignores an upload to location -1, so glGetError could not tell a skipped
        // call from a wasted one. Swapping the entry point for a counter can: the missing uniform
        // must leave it at 0, the present one must raise it to 1.
        PFNGLUNIFORMMATRIX4FVPROC upload = GLEntry.UniformMatrix4fv;
        GLEntry.UniformMatrix4fv = &CountMatrixUpload;
        Matrix4 identity;
        colored->SetMatrix(kUniformShadowMatrix, identity);
        GL_CHECK_EQ(g_matrixUploads, 0);
        colored->SetMatrix(kUniformLocalToProjMatrix, identity);
        GL_CHECK_EQ(g_matrixUploads, 1);
        // Put the real function back before the lit checks, which must reach GL for their error
        // check to mean anything.
        GLEntry.UniformMatrix4fv = upload;
        lit->Use();
        const float v4[4] = {1, 2, 3, 4};
        lit->SetMatrixArray(kUniformShadowMatrix, &identity, 1);
        // Neither this name nor the material alpha uniform is declared in the lit sources, so both
        // setters have to cope with a missing uniform without raising a GL error.
        lit->SetVector4ByName("sNotThere", v4);
        lit->SetFloat(kUniformMaterialAlpha, 0.5f);
        GL_CHECK_EQ(glGetError(), GL_NO_ERROR);

        // The next shader's ids follow; a shader loaded again keeps its own.
        ShaderResource* second = NewShader("second.qzshader");
        LoadBytes(second, one);
        GL_CHECK_EQ(second->firstVariantId, 3);
        GL_CHECK_EQ(second->variants[0]->id, 3);
        // Copied before Release, since the object may be gone afterwards. Building a new shader
        // from the same id is what makes the reload find its old range.
        ResourceId firstId = first->id;
        first->Release();
        ShaderResource* reloaded = new ShaderResource(firstId);
        LoadBytes(reloaded, three);
        GL_CHECK_EQ(reloaded->firstVariantId, 0);
        GL_CHECK_EQ(reloaded->variants[2]->id, 2);
        ShaderResource* third = NewShader("third.qzshader");
        LoadBytes(third, one);
        // The first shader took ids 0 to 2 and the second took 3. Getting 4 here shows that the
        // reload consumed no new ids.
        GL_CHECK_EQ(third->firstVariantId, 4);
        second->Release();
        reloaded->Release();
        third->Release();
    }));
}

TEST_F(ShaderResourceTest, FailingSourcesAreLoggedThenFatal) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    ShaderFileDef broken = OneVariant();
    // The vertex half is valid and only the fragment half uses an undeclared name, so the log must
    // blame bad.frag and not bad.vert. The good variant ahead of it shows that the fatal message
    // names the failing one.
    broken.variants.push_back(Variant("bad", kColorVertex, "#version 120\nvoid main() { gl_FragColor = nothing; }\n"));
    ChildResult compile = LoadInChild(Build(broken), "broken.qzshader", true);
    ExpectFatalExit(compile, "shader: failed to create variant bad of shader broken.qzshader");
    EXPECT_NE(compile.out.find("shader: could not compile shader bad.frag\n"), std::string::npos) << compile.out;
    EXPECT_EQ(compile.out.find("could not compile shader bad.vert"), std::string::npos) << compile.out;
    // The compiler message must come before the fatal one, because the process ends with the
    // latter and nothing could be logged after it.
    EXPECT_LT(compile.out.find("could not compile"), compile.out.find("failed to create variant"));

    ShaderFileDef unlinked;
    // A vertex shader without main compiles by itself and fails only at link time, which takes the
    // load past the compile step and into the link error path.
    unlinked.variants.push_back(Variant("nomain", "#version 120\nattribute vec4 vPosition;\n", kColorFragment));
    ChildResult link = LoadInChild(Build(unlinked), "unlinked.qzshader", true);
    ExpectFatalExit(link, "shader: failed to create variant nomain of shader unlinked.qzshader");
    EXPECT_NE(link.out.find("shader: could not link program nomain.vert/nomain.frag:"), std::string::npos) << link.out;
}

TEST_F(ShaderResourceTest, VersionMustBeNine) {
    std::string good = Build(OneVariant());
    // Covers both neighbours of 9 as well as zero, so a check that merely sets a minimum or
    // maximum would not pass.
    for (uint32_t version : {8u, 10u, 0u}) {
        std::string bytes = good;
        // The version is the second 32-bit word of the header. The child has no GL, so the
        // mismatch has to be found before any program is created.
        SetU32(bytes, 4, version);
        ExpectFatalExit(LoadInChild(bytes, "old.qzshader", false),
                        "ShaderResource: version mismatch (" + std::to_string(version) + " != 9)");
    }
}

TEST_F(ShaderResourceTest, OffsetsOutsideTheFileAreFatalBeforeGL) {
    std::string good = Build(ThreeVariants());
    // The header is 28 bytes and each variant record 120, so this is 148. In a record the name
    // takes bytes 0 to 31, the vertex source reference starts at 32 and the fragment one at 72;
    // each reference is an offset, a length and a 32-byte name.
    const size_t record1 = 28 + 120;  // the second variant record
    uint32_t fragmentOffset = GetU32(good, record1 + 72);
    uint32_t fragmentLength = GetU32(good, record1 + 76);
    // The lit fragment source ends exactly where the third variant's vertex source begins, so no
    // terminator or padding separates them and the lengths alone mark where a source stops.
    ASSERT_EQ(fragmentOffset + fragmentLength, GetU32(good, record1 + 120 + 32)) << "sources lie back to back";
    // Each case damages one field of a good file. The counts are chosen to defeat 32-bit
    // arithmetic: 0x20000000 records of 120 bytes come to 15 * 2^32, which truncates to 0 and
    // would look as if it fitted. The table placed 100 bytes before the end lacks room for even
    // one record, and a 6-byte file stops inside the version field at bytes 4 to 7.
    struct Case {
        const char* name;
        size_t offset;  // of the u32 to change; SIZE_MAX cuts the file instead
        uint32_t value;
        const char* message;
    } cases[] = {
        {"vertex source past the end", record1 + 32, static_cast<uint32_t>(good.size()),
         "ShaderResource: bad file bad.qzshader (source of variant lit)"},
        {"length past the end", record1 + 76, static_cast<uint32_t>(good.size()),
         "ShaderResource: bad file bad.qzshader (source of variant lit)"},
        {"offset wrapping with the length", record1 + 72, 0xffffff00u,
         "ShaderResource: bad file bad.qzshader (source of variant lit)"},
        {"variant table past the end", 12, static_cast<uint32_t>(good.size() - 100),
         "ShaderResource: bad file bad.qzshader (variant records)"},
        {"huge variant count", 16, 0x20000000u, "ShaderResource: bad file bad.qzshader (variant records)"},
        {"huge sampler count", 24, 0xffffffffu, "ShaderResource: bad file bad.qzshader (sampler records)"},
        {"short header", SIZE_MAX, 20, "ShaderResource: bad file bad.qzshader (header)"},
        {"no version", SIZE_MAX, 6, "ShaderResource: bad file bad.qzshader (header)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        if (c.offset == SIZE_MAX)
            bytes.resize(c.value);
        else
            SetU32(bytes, c.offset, c.value);
        ChildResult r = LoadInChild(bytes, "bad.qzshader", false);
        ExpectFatalExit(r, c.message);
        EXPECT_EQ(r.out.find("shader: could not"), std::string::npos) << "nothing reached GL";
    }
    // Name fields that fill their 32 bytes: the copy's fatal, before GL.
    const size_t samplers = GetU32(good, 20);
    // Field offsets skip the two 32-bit words ahead of a source name, hence the + 8. The last case
    // targets the second sampler, one 65-byte record in and past its 32-byte uniform name.
    struct NameCase {
        const char* name;
        size_t field;
        const char* message;
    } names[] = {
        {"vertex source name", record1 + 32 + 8, "string: failed to copy string 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'"},
        {"fragment source name", record1 + 72 + 8, "string: failed to copy string 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'"},
        {"sampler uniform name", samplers, "string: failed to copy string 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'"},
        {"sampler name", samplers + 65 + 32, "string: failed to copy string 'nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn'"},
    };
    for (const NameCase& c : names) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        // Replaces 32 bytes with 32, so every offset in the file stays valid and the missing
        // terminator is the only thing wrong.
        bytes.replace(c.field, 32, std::string(32, 'n'));
        ChildResult r = LoadInChild(bytes, "bad.qzshader", false);
        ExpectFatalExit(r, c.message);
        EXPECT_EQ(r.out.find("shader: could not"), std::string::npos) << "nothing reached GL";
    }
    // The last byte of the last source may end the file.
    std::string exact = good;
    uint32_t lastEnd = 0;
    // Finds the furthest end among all six source references. It equals the file size, so the
    // bounds check must accept offset + length == size; the same definition loads in the id test.
    for (size_t record = 28; record < 28 + 3 * 120; record += 120)
        for (size_t ref : {32u, 72u})
            lastEnd = std::max(lastEnd, GetU32(exact, record + ref) + GetU32(exact, record + ref + 4));
    EXPECT_EQ(lastEnd, good.size());
}

TEST_F(ShaderResourceTest, SamplersWithoutVariants) {
    ShaderFileDef def;
    def.samplers.push_back({"sColorMap", "color", 1});
    def.samplers.push_back({"sOther", "other", -1});
    ShaderResource* shader = NewShader("samplers.qzshader");
    // Loads in the test process without GL, which works because a file with no variants creates no
    // programs.
    LoadBytes(shader, Build(def));
    EXPECT_EQ(shader->loaded, 1);
    EXPECT_EQ(shader->variants.Num(), 0);
    // 60 + 136 = 196: with no variants, only the samplers add to the bare size.
    EXPECT_EQ(shader->sizes[0], 60 + 2 * 68);
    EXPECT_EQ(shader->FindSampler("color")->textureMatrixIndex, 1);
    EXPECT_STREQ(shader->FindSampler("other")->uniformName, "sOther");
    shader->Release();

    ChildResult missing = RunInChild([] {
        CreateLog(StdoutAndFileSink);
        ShaderResource* none = NewShader("none.qzshader");
        // An empty definition is still a valid file and loads; the fatal exit comes from the
        // lookup that follows.
        LoadBytes(none, Build(ShaderFileDef()));
        none->FindSampler("color");
    });
    ExpectFatalExit(missing, "shader: could not find sampler 'color' in shader none.qzshader");

    // A sampler name that fills its 32 bytes has no room for the terminator.
    std::string bytes = Build(def);
    // The sampler table offset sits at byte 20 of the header, and the name follows the 32-byte
    // uniform name in the record.
    size_t samplerName = GetU32(bytes, 20) + 32;
    for (size_t i = 0; i < 32; ++i) bytes[samplerName + i] = 'x';
    ExpectFatalExit(LoadInChild(bytes, "long.qzshader", false), "string: failed to copy string");
}

TEST_F(ShaderResourceTest, VariantRangeTableGrowsPastSixteenShaders) {
    // Ids far from the ones the other tests use.
    const ResourceId base = MakeResourceId(kShaderResourceType, 5000);
    // Later expectations are relative to first, so ids already handed out in this process do not
    // matter.
    int first = AcquireShaderVariantIds(base, 2);
    for (int i = 1; i < 24; ++i)
        EXPECT_EQ(AcquireShaderVariantIds(base + static_cast<ResourceId>(i), 2), first + 2 * i) << i;
    // Asking again with a count of 5 must return the original start: the first request fixes an
    // id's range, and the new count is ignored. It also shows that growing the table kept the
    // earlier entries.
    for (int i = 0; i < 24; ++i)
        EXPECT_EQ(AcquireShaderVariantIds(base + static_cast<ResourceId>(i), 5), first + 2 * i) << "again " << i;
    // 24 shaders with two ids each end at first + 47, so the next free id is first + 48 only if
    // the repeated requests took nothing.
    EXPECT_EQ(AcquireShaderVariantIds(base + 24, 1), first + 48);
}

// The writer must reject these definitions with an error text. A 32-character name leaves no room
// for the terminator, and texture matrix 2 lies beyond the -1, 0 and 1 that other tests write
// successfully.
TEST(ShaderFileWriterTest, RefusesWhatTheFormatCannotHold) {
    struct Case {
        const char* name;
        ShaderFileDef def;
    } cases[] = {
        {"long variant name",
         [] {
             ShaderFileDef d = OneVariant();
             d.variants[0].name = std::string(32, 'n');
             return d;
         }()},
        {"long source name",
         [] {
             ShaderFileDef d = OneVariant();
             d.variants[0].fragmentName = std::string(40, 'f');
             return d;
         }()},
        {"nine point lights",
         [] {
             ShaderFileDef d = OneVariant();
             d.variants[0].maxPointLights = 9;
             return d;
         }()},
        {"long sampler name",
         [] {
             ShaderFileDef d;
             d.samplers.push_back({"sMap", std::string(32, 's'), -1});
             return d;
         }()},
        {"texture matrix 2",
         [] {
             ShaderFileDef d;
             d.samplers.push_back({"sMap", "map", 2});
             return d;
         }()},
    };
    for (const Case& c : cases) {
        std::string bytes;
        std::string error;
        EXPECT_FALSE(BuildShaderFile(c.def, &bytes, &error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
    std::string name31 = std::string(31, 'n');
    ShaderFileDef fits = OneVariant();
    fits.variants[0].name = name31;
    std::string bytes;
    ASSERT_TRUE(BuildShaderFile(fits, &bytes, nullptr));
    // The name field opens the first variant record, right after the 28-byte header. Appending the
    // character '\0' makes the expected string 32 bytes long, so the terminator is compared too.
    EXPECT_EQ(bytes.substr(28, 32), name31 + '\0');
}

TEST(EngineShadersTest, MkdataShadersLoadAndLink) {
    if (!HaveDisplay()) GTEST_SKIP() << "needs an X display";
    TempDir temp;
    ChildProcess mkdata;
    // Runs the real data tool into a temporary directory, and stops the test if it fails, since
    // the files read below would not exist. temp must outlive the child that reads them.
    ASSERT_TRUE(mkdata.Start({ZINTARO_MKDATA_EXE, temp.Path()}));
    ASSERT_EQ(mkdata.Wait().exitCode, 0);
    std::string dir = temp.Join("Shaders/");
    ExpectCleanGLRun(RunWithGL([&] {
        // This test has no fixture, so the child has to set up and clear the database itself.
        ResourceManager::GetDatabase().Init(16);
        // The order matters: the checks after the loop pick flat as index 1 and texture as index
        // 2.
        const char* names[] = {"error.qzshader", "flat.qzshader", "texture.qzshader", "shadowMap.qzshader"};
        ShaderResource* shaders[4];
        for (int i = 0; i < 4; ++i) {
            shaders[i] = NewShader(names[i]);
            LoadBytes(shaders[i], ReadFileBytes(dir + names[i]));
            GL_CHECK_EQ(shaders[i]->loaded, 1);
            GL_CHECK(shaders[i]->variants.Num() >= 5);
            for (ShaderVariant* variant : shaders[i]->variants) {
                auto* program = static_cast<GLShaderProgram*>(variant);
                GL_CHECK(program->attributeLocations[kVertexUsagePosition] != -1);
                GL_CHECK(program->uniformLocations[kUniformPositionScale] != -1);
                // Skinned and unskinned variants take different matrix paths. With bones a program
                // needs the matrix list, the world-to-projection matrix and the weights; without
                // them it needs just local-to-projection. Each comparison checks both directions,
                // so a leftover uniform fails as surely as a missing one.
                bool skinned = program->boneInfluences > 0;
                GL_CHECK_EQ(program->uniformLocations[kUniformLocalToProjMatrix] != -1, !skinned);
                GL_CHECK_EQ(program->uniformLocations[kUniformLocalMatrixList] != -1, skinned);
                GL_CHECK_EQ(program->uniformLocations[kUniformWorldToProjMatrix] != -1, skinned);
                GL_CHECK_EQ(program->attributeLocations[kVertexUsageWeights] != -1, skinned);
                // The declared set counts must agree with the attributes the linked program really
                // uses.
                GL_CHECK_EQ(program->attributeLocations[kVertexUsageColor0] != -1, program->colorSets == 1);
                GL_CHECK_EQ(program->attributeLocations[kVertexUsageTexCoord0] != -1, program->texCoordSets == 1);
            }
        }
        GL_CHECK_EQ(shaders[1]->variants[0]->attributeMask, 65);  // flat: position and colour
        GL_CHECK_EQ(shaders[0]->samplerCount + shaders[1]->samplerCount + shaders[3]->samplerCount, 0);
        ShaderResource* texture = shaders[2];
        const ShaderSampler* color = texture->FindSampler("color");
        GL_CHECK_EQ(color->textureMatrixIndex, 0);
        for (ShaderVariant* variant : texture->variants) {
            auto* program = static_cast<GLShaderProgram*>(variant);
            // The sampler record names a uniform by string, so each variant of the shader has to
            // contain it, not just the first.
            GL_CHECK(program->HasUniform(color->uniformName));
            GL_CHECK(program->uniformLocations[kUniformUVTransformList] != -1);
        }
        for (ShaderResource* shader : shaders) shader->Release();
        ResourceManager::GetDatabase().Clear();
    }));
}
