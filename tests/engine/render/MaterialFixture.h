#pragma once
// Materials without a GL context: shader resources with programs whose
// uniform locations come from a stand-in for GL, textures and shaders that
// "load" by marking themselves loaded, and a resource manager on a private
// data directory with those two types registered.

#include <string>
#include <vector>

#include "engine/render/ShaderResource.h"
#include "engine/render/TextureResource.h"
#include "tests/support/TempDir.h"

class GLShaderProgram;
class VertexDeclaration;

// Uniform locations the stand-in hands out: program * 100 + n, where n is
// 1 + the index of the name in kFakeUniforms; -1 for other names, and for
// "sShadowMap" in programs whose number is even.
extern const char* const kFakeUniforms[];
int FakeUniformLocation(unsigned program, const char* name);

// Replaces the GL entries a program needs while alive.
class FakeGLPrograms {
public:
    FakeGLPrograms();
    ~FakeGLPrograms();
};

struct FakeVariant {
    int texCoordSets = 0;
    int colorSets = 0;
    int boneInfluences = 0;
    int receivesShadows = 0;
};

// A loaded shader named name (on a transient id) with the given variants
// (programs numbered first program, first program + 1, ...) and samplers
// (uniform "s<Name>Map" for sampler "<name>"; texture-matrix index 0 for
// the first). Ids come from AcquireShaderVariantIds.
ShaderResource* MakeShader(const char* name, const std::vector<FakeVariant>& variants,
                           const std::vector<std::string>& samplers, unsigned firstProgram = 1);

// A declaration with the given texture-coordinate sets, colour sets and
// bone influences; one reference for the caller.
VertexDeclaration* MakeDeclaration(int texCoordSets, int colorSets, int boneInfluences);

// The resource manager on a private data directory holding
// "Textures/stone.qztex", "Textures/moss.png" and "Shaders/lit.qzshader"
// (whose samplers are "color" and "detail"), with texture and shader types
// whose resources load by marking themselves loaded; a transient shader is
// the shader type's default and a transient texture the texture type's.
class MaterialResources {
public:
    MaterialResources();
    ~MaterialResources();
    // Loads name and pumps the file queue until it is loaded.
    Resource* LoadAndWait(const char* name);

    TempDir temp;
    TextureResource* defaultTexture;  // no reference of its own
    ShaderResource* defaultShader;    // no reference of its own
};
