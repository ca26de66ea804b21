// GLSL 1.20 sources of the engine's shaders. Each shader has a rigid variant
// per vertex layout it serves and skinned variants for one to four bone
// influences (an attribute with fewer components than a variant reads would
// give a default weight of 1, so every count has its own variant).
//
// Rigid vertices go through "sLocalToProjMatrix"; skinned vertices blend the
// palette "sLocalMatrixList" (local to world) and then take
// "sWorldToProjMatrix". Positions are scaled by "sPositionScale", texture
// coordinates by "sTexCoordScale0" and then the texture matrix 0 of
// "sUVTransformList". Colours are the vertex colour (when the layout has
// one) times "sDiffuseColor", with alpha times "sMaterialAlpha".

#include "tools/mkdata/EngineShaders.h"

#include <filesystem>
#include <system_error>

#include "authoring/ShaderFileWriter.h"

namespace {

constexpr int kMaxBones = 4;

const char kVersion[] = "#version 120\n";

const char kRigidPosition[] = R"(
uniform mat4 sLocalToProjMatrix;
uniform float sPositionScale;
attribute vec4 vPosition;

vec4 ProjectedPosition() {
    return sLocalToProjMatrix * vec4(vPosition.xyz * sPositionScale, 1.0);
}
)";

// BONES is defined in front of it.
const char kSkinnedPosition[] = R"(
uniform mat4 sLocalMatrixList[48];
uniform mat4 sWorldToProjMatrix;
uniform float sPositionScale;
attribute vec4 vPosition;
attribute vec4 vIndices;
attribute vec4 vWeights;

vec4 ProjectedPosition() {
    vec4 local = vec4(vPosition.xyz * sPositionScale, 1.0);
    vec4 world = sLocalMatrixList[int(vIndices.x)] * local * vWeights.x;
#if BONES > 1
    world += sLocalMatrixList[int(vIndices.y)] * local * vWeights.y;
#endif
#if BONES > 2
    world += sLocalMatrixList[int(vIndices.z)] * local * vWeights.z;
#endif
#if BONES > 3
    world += sLocalMatrixList[int(vIndices.w)] * local * vWeights.w;
#endif
    return sWorldToProjMatrix * vec4(world.xyz, 1.0);
}
)";

const char kPlainMain[] = R"(
void main() {
    gl_Position = ProjectedPosition();
}
)";

const char kColorMain[] = R"(
attribute vec4 vColor0;
varying vec4 fColor;

void main() {
    gl_Position = ProjectedPosition();
    fColor = vColor0;
}
)";

const char kTextureMain[] = R"(
uniform mat4 sUVTransformList[2];
uniform float sTexCoordScale0;
attribute vec2 vTexCoord0;
varying vec2 fTexCoord;

void main() {
    gl_Position = ProjectedPosition();
    fTexCoord = (sUVTransformList[0] * vec4(vTexCoord0 * sTexCoordScale0, 0.0, 1.0)).xy;
}
)";

const char kTextureColorMain[] = R"(
uniform mat4 sUVTransformList[2];
uniform float sTexCoordScale0;
attribute vec2 vTexCoord0;
attribute vec4 vColor0;
varying vec2 fTexCoord;
varying vec4 fColor;

void main() {
    gl_Position = ProjectedPosition();
    fTexCoord = (sUVTransformList[0] * vec4(vTexCoord0 * sTexCoordScale0, 0.0, 1.0)).xy;
    fColor = vColor0;
}
)";

const char kErrorFragment[] = R"(#version 120
void main() {
    gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0);
}
)";

const char kMaterialColor[] = R"(
uniform vec3 sDiffuseColor;
uniform float sMaterialAlpha;

vec4 MaterialColor() {
    return vec4(sDiffuseColor, sMaterialAlpha);
}
)";

const char kFlatFragmentMain[] = R"(
void main() {
    gl_FragColor = MaterialColor();
}
)";

const char kFlatColorFragmentMain[] = R"(
varying vec4 fColor;

void main() {
    gl_FragColor = fColor * MaterialColor();
}
)";

const char kTextureFragmentMain[] = R"(
uniform sampler2D sColorMap;
varying vec2 fTexCoord;

void main() {
    gl_FragColor = texture2D(sColorMap, fTexCoord) * MaterialColor();
}
)";

const char kTextureColorFragmentMain[] = R"(
uniform sampler2D sColorMap;
varying vec2 fTexCoord;
varying vec4 fColor;

void main() {
    gl_FragColor = texture2D(sColorMap, fTexCoord) * fColor * MaterialColor();
}
)";

// Depth is all a shadow map keeps; colour writes are off.
const char kShadowFragment[] = R"(#version 120
void main() {
    gl_FragColor = vec4(1.0);
}
)";

// What one shader's variants share.
struct ShaderRecipe {
    const char* name;
    const char* vertexMain;  // after the position code
    const char* fragment;    // whole source
    int texCoordSets;
    int colorSets;
};

std::string VertexSource(int bones, const char* main) {
    if (bones == 0) return std::string(kVersion) + kRigidPosition + main;
    return std::string(kVersion) + "#define BONES " + std::to_string(bones) + "\n" + kSkinnedPosition + main;
}

ShaderVariantDef Variant(const std::string& name, int bones, const char* vertexMain, const char* fragment,
                         int texCoordSets, int colorSets, const std::string& fragmentName) {
    ShaderVariantDef variant;
    variant.name = name;
    variant.vertexName = name + ".vert";
    variant.vertexSource = VertexSource(bones, vertexMain);
    variant.fragmentName = fragmentName;
    variant.fragmentSource = fragment;
    variant.texCoordSets = texCoordSets;
    variant.colorSets = colorSets;
    variant.boneInfluences = bones;
    return variant;
}

// The rigid variant of a layout, then skinned ones for 1 to 4 influences.
void AddVariants(ShaderFileDef& shader, const ShaderRecipe& recipe) {
    std::string fragmentName = std::string(recipe.name) + ".frag";
    shader.variants.push_back(Variant(recipe.name, 0, recipe.vertexMain, recipe.fragment, recipe.texCoordSets,
                                      recipe.colorSets, fragmentName));
    for (int bones = 1; bones <= kMaxBones; ++bones)
        shader.variants.push_back(Variant(std::string(recipe.name) + "Skinned" + std::to_string(bones), bones,
                                          recipe.vertexMain, recipe.fragment, recipe.texCoordSets, recipe.colorSets,
                                          fragmentName));
}

std::string Fragment(const char* main) { return std::string(kVersion) + kMaterialColor + main; }

ShaderFileDef ErrorShader() {
    ShaderFileDef shader;
    AddVariants(shader, {"error", kPlainMain, kErrorFragment, 0, 0});
    return shader;
}

ShaderFileDef FlatShader() {
    static const std::string colored = Fragment(kFlatColorFragmentMain);
    static const std::string plain = Fragment(kFlatFragmentMain);
    ShaderFileDef shader;
    // First: the position and colour layout of primitives and debug lines.
    shader.variants.push_back(Variant("flatColor", 0, kColorMain, colored.c_str(), 0, 1, "flatColor.frag"));
    AddVariants(shader, {"flat", kPlainMain, plain.c_str(), 0, 0});
    return shader;
}

ShaderFileDef TextureShader() {
    static const std::string colored = Fragment(kTextureColorFragmentMain);
    static const std::string plain = Fragment(kTextureFragmentMain);
    ShaderFileDef shader;
    // First: the layout of quads, sprites and text.
    shader.variants.push_back(
        Variant("textureColor", 0, kTextureColorMain, colored.c_str(), 1, 1, "textureColor.frag"));
    AddVariants(shader, {"texture", kTextureMain, plain.c_str(), 1, 0});
    ShaderSamplerDef color;
    color.uniformName = "sColorMap";
    color.samplerName = "color";
    color.textureMatrixIndex = 0;
    shader.samplers.push_back(color);
    return shader;
}

ShaderFileDef ShadowMapShader() {
    ShaderFileDef shader;
    AddVariants(shader, {"shadowMap", kPlainMain, kShadowFragment, 0, 0});
    return shader;
}

}  // namespace

std::vector<EngineShaderFile> EngineShaderFiles() {
    return {
        {"error.qzshader", ErrorShader()},
        {"flat.qzshader", FlatShader()},
        {"texture.qzshader", TextureShader()},
        {"shadowMap.qzshader", ShadowMapShader()},
    };
}

bool WriteEngineShaders(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Shaders";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    for (const EngineShaderFile& entry : EngineShaderFiles())
        if (!WriteShaderFile(dir + "/" + entry.file, entry.shader, error)) return false;
    return true;
}
