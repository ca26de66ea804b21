/*
 * Holds the GLSL text of two quad passes and writes each one out as a shader file. A pass is the
 * shared vertex shader plus its own fragment shader, which QuadShader packs into a definition with
 * a single variant and a single sampler. PostEffectShaderFiles builds both definitions afresh on
 * each call. WritePostEffectShaders creates the target directory first, then hands the definitions
 * one by one to WriteShaderFile and stops at the first failure.
 */
#include "tools/mkdata/PostEffectShaders.h"

#include <filesystem>
#include <system_error>

#include "authoring/ShaderFileWriter.h"

namespace {

// Passes no varyings on: both fragment shaders work out their texture coordinate from
// gl_FragCoord, so the position is all they need from this stage.
const char kQuadVertex[] = R"(#version 120
uniform mat4 sLocalToProjMatrix;
uniform float sPositionScale;
attribute vec4 vPosition;

void main() {
    gl_Position = sLocalToProjMatrix * vec4(vPosition.xyz * sPositionScale, 1.0);
}
)";

// The window depth d of a perspective view turned back into the distance
// along the view: near * far / (far - d * (far - near)).
const char kDepthToAlphaFragment[] = R"(#version 120
uniform sampler2D sDepthMap;
uniform vec4 sInvScreenSize;
uniform vec4 sDepthParams;

void main() {
    float d = texture2D(sDepthMap, gl_FragCoord.xy * sInvScreenSize.xy).r;
    float zNear = sDepthParams.x;
    float zFar = sDepthParams.y;
    float distance = zNear * zFar / (zFar - d * (zFar - zNear));
    float blur = clamp(abs(distance - sDepthParams.z) * sDepthParams.w, 0.0, 1.0);
    gl_FragColor = vec4(0.0, 0.0, 0.0, blur);
}
)";

// The scene's texture holds its top row first (the device flips drawing
// into a texture), the window counts rows from the bottom.
const char kDepthOfFieldFragment[] = R"(#version 120
uniform sampler2D sColorMap;
uniform vec4 sInvScreenSize;

void main() {
    vec2 uv = gl_FragCoord.xy * sInvScreenSize.xy;
    uv.y = 1.0 - uv.y;
    vec4 sharp = texture2D(sColorMap, uv);
    vec2 reach = sInvScreenSize.xy * 3.0 * sharp.a;
    vec3 blur = texture2D(sColorMap, uv + vec2(reach.x, 0.0)).rgb;
    blur += texture2D(sColorMap, uv - vec2(reach.x, 0.0)).rgb;
    blur += texture2D(sColorMap, uv + vec2(0.0, reach.y)).rgb;
    blur += texture2D(sColorMap, uv - vec2(0.0, reach.y)).rgb;
    blur += texture2D(sColorMap, uv + reach * 0.7).rgb;
    blur += texture2D(sColorMap, uv - reach * 0.7).rgb;
    blur += texture2D(sColorMap, uv + vec2(reach.x, -reach.y) * 0.7).rgb;
    blur += texture2D(sColorMap, uv - vec2(reach.x, -reach.y) * 0.7).rgb;
    gl_FragColor = vec4(mix(sharp.rgb, blur / 8.0, sharp.a), 1.0);
}
)";

// The uniform argument must match the sampler2D name declared in the fragment source, as
// "sDepthMap" does for kDepthToAlphaFragment. The name also labels both stages: "depthToAlpha"
// gives "depthToAlpha.vert" and "depthToAlpha.frag".
ShaderFileDef QuadShader(const char* name, const char* fragment, const char* uniform, const char* sampler) {
    ShaderFileDef shader;
    ShaderVariantDef variant;
    variant.name = name;
    variant.vertexName = std::string(name) + ".vert";
    variant.vertexSource = kQuadVertex;
    variant.fragmentName = std::string(name) + ".frag";
    variant.fragmentSource = fragment;
    // These counts describe the vertex layout of the quads, not what the shader reads: kQuadVertex
    // takes the position alone.
    variant.texCoordSets = 1;
    variant.colorSets = 1;
    shader.variants.push_back(variant);
    ShaderSamplerDef samplerDef;
    samplerDef.uniformName = uniform;
    samplerDef.samplerName = sampler;
    shader.samplers.push_back(samplerDef);
    return shader;
}

}  // namespace

std::vector<EngineShaderFile> PostEffectShaderFiles() {
    return {
        {"depthToAlpha.qzshader", QuadShader("depthToAlpha", kDepthToAlphaFragment, "sDepthMap", "depth")},
        {"depthOfField.qzshader", QuadShader("depthOfField", kDepthOfFieldFragment, "sColorMap", "color")},
    };
}

bool WritePostEffectShaders(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Shaders";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    // An existing directory sets no error, so writing into the same place again gets past this
    // check.
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    // The returned vector lives until the loop ends, so the references into it stay valid. A file
    // written before a failure is left on disk.
    for (const EngineShaderFile& entry : PostEffectShaderFiles())
        if (!WriteShaderFile(dir + "/" + entry.file, entry.shader, error)) return false;
    return true;
}
