/*
 * Lets material tests run without a GL context or real asset files. GL lookups are answered by
 * functions that compute a location from program number and name, so a test can predict each
 * value. MakeShader and MakeDeclaration build shaders and vertex layouts directly in memory, while
 * MaterialResources writes a small data directory and starts the file queue and the resource
 * manager on it. Resources loaded from there ignore their bytes and mark themselves loaded, but
 * only once UpdateFileRequests is pumped. The GL table is global and is swapped for the lifetime
 * of a FakeGLPrograms, which should therefore outlive the shaders built under it.
 */
#include "tests/engine/render/MaterialFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>

#include "authoring/PackageTocWriter.h"
#include "engine/core/Str.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Platform.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/VertexDataType.h"
#include "engine/render/VertexDeclaration.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLShaderProgram.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"

// The position in this list is part of each location, so reordering or inserting names changes the
// numbers handed out.
const char* const kFakeUniforms[] = {"sColorMap", "sDetailMap", "sNormalMap", "sGlowMap", "sExtraMap", "sShadowMap"};

// For program 3, "sShadowMap" has index 5 and gives 306; program 2 gets -1 for it. That lets one
// shader have variants with and without a shadow map.
int FakeUniformLocation(unsigned program, const char* name) {
    for (int i = 0; i < static_cast<int>(sizeof(kFakeUniforms) / sizeof(kFakeUniforms[0])); ++i) {
        if (std::strcmp(name, kFakeUniforms[i]) != 0) continue;
        if (std::strcmp(name, "sShadowMap") == 0 && program % 2 == 0) return -1;
        return static_cast<int>(program) * 100 + i + 1;
    }
    // GL also answers -1 for a name that is not an active uniform.
    return -1;
}

namespace {

// There is one saved copy, so only one FakeGLPrograms may be alive at a time; a second would save
// the fakes as the originals.
GLEntryPoints g_savedEntries;

GLint APIENTRY FakeGetUniformLocation(GLuint program, const GLchar* name) { return FakeUniformLocation(program, name); }
GLint APIENTRY FakeGetAttribLocation(GLuint, const GLchar*) { return -1; }
void APIENTRY FakeDeleteProgram(GLuint) {}

// Loads by marking itself loaded, with the samplers "color" and "detail".
class LoadingShader : public ShaderResource {
public:
    explicit LoadingShader(ResourceId id_) : ShaderResource(id_) {}
    // Adds no variants, so such a shader serves for record and sampler checks, not for bindings,
    // which need a variant to choose.
    void Load(DataBuffer*) override {
        samplerCount = 2;
        samplers = new ShaderSampler[2];
        // Plain new[] leaves the fields unset, so they are cleared before the few that matter are
        // filled in.
        std::memset(samplers, 0, sizeof(ShaderSampler) * 2);
        StrCopyOrDie(samplers[0].uniformName, "sColorMap", kShaderSamplerNameSize);
        StrCopyOrDie(samplers[0].samplerName, "color", kShaderSamplerNameSize);
        samplers[0].textureMatrixIndex = 0;
        StrCopyOrDie(samplers[1].uniformName, "sDetailMap", kShaderSamplerNameSize);
        StrCopyOrDie(samplers[1].samplerName, "detail", kShaderSamplerNameSize);
        samplers[1].textureMatrixIndex = -1;
        // Comes last, so nobody sees the shader as loaded before its samplers exist.
        SetLoaded();
    }
};

class LoadingTexture : public TextureResource {
public:
    explicit LoadingTexture(ResourceId id_) : TextureResource(id_) {}
    void Load(DataBuffer*) override { SetLoaded(); }
};

Resource* CreateLoadingShader(ResourceId id) { return new LoadingShader(id); }
Resource* CreateLoadingTexture(ResourceId id) { return new LoadingTexture(id); }

}  // namespace

FakeGLPrograms::FakeGLPrograms() {
    g_savedEntries = GLEntry;
    GLEntry.GetUniformLocation = &FakeGetUniformLocation;
    GLEntry.GetAttribLocation = &FakeGetAttribLocation;
    GLEntry.DeleteProgram = &FakeDeleteProgram;
}

FakeGLPrograms::~FakeGLPrograms() { GLEntry = g_savedEntries; }

ShaderResource* MakeShader(const char* name, const std::vector<FakeVariant>& variants,
                           const std::vector<std::string>& samplers, unsigned firstProgram) {
    ScopedResourceId scope(name, kShaderResourceType, kScopedResourceIdTransient);
    ShaderResource* shader = new ShaderResource(scope.Get());
    // The ids form one consecutive block: variant i gets firstVariantId + i, just as its program
    // number is firstProgram + i.
    shader->firstVariantId = AcquireShaderVariantIds(shader->id, static_cast<int>(variants.size()));
    for (size_t i = 0; i < variants.size(); ++i) {
        auto* program = new GLShaderProgram(shader, shader->firstVariantId + static_cast<int>(i),
                                            firstProgram + static_cast<unsigned>(i), nullptr, nullptr);
        program->texCoordSets = variants[i].texCoordSets;
        program->colorSets = variants[i].colorSets;
        program->boneInfluences = variants[i].boneInfluences;
        program->receivesShadows = variants[i].receivesShadows;
        shader->variants.Append(program);
    }
    shader->samplerCount = static_cast<int>(samplers.size());
    shader->samplers = samplers.empty() ? nullptr : new ShaderSampler[samplers.size()];
    for (size_t i = 0; i < samplers.size(); ++i) {
        ShaderSampler& sampler = shader->samplers[i];
        std::memset(&sampler, 0, sizeof(sampler));
        // "color" becomes "scolorMap", and raising the second character gives "sColorMap". The
        // sampler name must start with a lower-case letter for this to work.
        std::string uniform = "s" + samplers[i] + "Map";
        uniform[1] = static_cast<char>(uniform[1] - 'a' + 'A');
        StrCopyOrDie(sampler.uniformName, uniform.c_str(), kShaderSamplerNameSize);
        StrCopyOrDie(sampler.samplerName, samplers[i].c_str(), kShaderSamplerNameSize);
        sampler.textureMatrixIndex = i == 0 ? 0 : -1;
    }
    shader->SetLoaded();
    return shader;
}

VertexDeclaration* MakeDeclaration(int texCoordSets, int colorSets, int boneInfluences) {
    // Room for eight elements: the position, one for each texture-coordinate and colour set, and
    // one for bones if there are any.
    VertexElement elements[8];
    int count = 0;
    int offset = 0;
    // Offsets run on without padding. One texture-coordinate set and four bone influences put the
    // position at 0, the coordinates at 12 and the bones at 20.
    elements[count++] = {kVertexUsagePosition, 7, 3, offset};
    offset += 12;
    for (int i = 0; i < texCoordSets; ++i) {
        elements[count++] = {kVertexUsageTexCoord0 + i, 7, 2, offset};
        offset += 8;
    }
    for (int i = 0; i < colorSets; ++i) {
        elements[count++] = {kVertexUsageColor0 + i, 2, 4, offset};
        offset += 4;
    }
    if (boneInfluences > 0) {
        elements[count++] = {kVertexUsageIndices, 7, boneInfluences, offset};
        offset += 4 * boneInfluences;
    }
    return VertexDeclaration::Acquire(elements, count);
}

MaterialResources::MaterialResources() {
    // The files must exist before the table of contents is written, and that before the resource
    // manager starts on the directory.
    temp.WriteFile("data/Textures/stone.qztex", "stone");
    temp.WriteFile("data/Textures/moss.png", "moss");
    temp.WriteFile("data/Shaders/lit.qzshader", "lit");
    std::string error;
    EXPECT_TRUE(WritePackageToc(temp.Join("data"), &error)) << error;
    InitFileRequests(PlatformConfig());
    ResourceManagerConfig config;
    StrCopyOrDie(config.resourceDir, temp.Join("data").c_str(), kPathSize);
    ResourceManager::Init(config);
    const char* const textures[] = {"tga", "png", "jpg", "qztex"};
    const char* const shaders[] = {"qzshader"};
    ResourceType* textureType = ResourceManager::RegisterType(kTextureResourceType, CreateLoadingTexture, textures, 4);
    ResourceType* shaderType = ResourceManager::RegisterType(kShaderResourceType, CreateLoadingShader, shaders, 1);
    {
        ScopedResourceId scope("!invalid!", kTextureResourceType, kScopedResourceIdTransient);
        defaultTexture = new LoadingTexture(scope.Get());
        defaultTexture->SetLoaded();
        // The type has to take its reference before the Release below, otherwise the texture would
        // be destroyed there. Afterwards the member pointer is only borrowed.
        textureType->SetDefault(defaultTexture);
        defaultTexture->Release();
    }
    defaultShader = MakeShader("error.qzshader", {FakeVariant()}, {});
    shaderType->SetDefault(defaultShader);
    defaultShader->Release();
}

MaterialResources::~MaterialResources() {
    // Reads still queued hold their resources; finish them first.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ResourceManager::IsLoading() && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    // The wait above gives up after 20 seconds; whatever is still queued then is cancelled before
    // the manager goes away.
    CancelFileRequests();
    ResourceManager::Shutdown();
}

// The caller owns the returned reference and must release it. After 20 seconds without success the
// test is marked as failed, but the resource is still returned.
Resource* MaterialResources::LoadAndWait(const char* name) {
    Resource* resource = ResourceManager::Load(name);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!resource->loaded && std::chrono::steady_clock::now() < deadline) UpdateFileRequests();
    EXPECT_TRUE(resource->loaded) << name;
    return resource;
}
