// Shader files: the bytes go through the shader resource's own load, with
// the GL entry points replaced by stand-ins that compile and link anything,
// so that every table, source reference and sampler record is read as the
// game reads it, without a GL context.

#include <cstring>

#include "engine/platform/os/DataBuffer.h"
#include "engine/render/ShaderResource.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLRenderBackend.h"
#include "engine/resource/ResourceDatabase.h"
#include "engine/resource/ResourceManager.h"
#include "engine/resource/ScopedResourceId.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/EngineShaders.h"

namespace {

// Runs ShaderResource::Load on arbitrary bytes over a table of fake GL functions. The first input
// sets up the resource database and installs the table, and both stay for later inputs. Each input
// gets its own DataBuffer and ShaderResource, released at the end whether or not a fatal error cut
// the load short. The fakes share one counter for object names and report success to every status
// query.
GLuint g_nextObject = 1;

// Names start at 1 because GL uses 0 to say that creation failed. Shaders and programs draw on the
// same counter, so their names do not collide.
GLuint APIENTRY CreateObject() { return g_nextObject++; }
GLuint APIENTRY CreateShader(GLenum) { return g_nextObject++; }
void APIENTRY DeleteObject(GLuint) {}
void APIENTRY ShaderSource(GLuint, GLsizei count, const GLchar* const* text, const GLint* length) {
    // Touch every byte the loader hands over, so that a bad reference shows.
    volatile GLchar sink = 0;
    // sink is volatile so that the compiler has to keep these reads; a loop without a visible
    // result could be dropped.
    for (GLsizei i = 0; i < count; ++i)
        for (GLint j = 0; j < length[i]; ++j) sink = sink ^ text[i][j];
}
void APIENTRY CompileShader(GLuint) {}
// Serves shader and program queries alike. 1 is GL_TRUE for a compile or link status, and as a log
// length it fits the empty string with its terminator that GetInfoLog writes.
void APIENTRY GetStatus(GLuint, GLenum, GLint* value) { *value = 1; }
void APIENTRY GetInfoLog(GLuint, GLsizei size, GLsizei*, GLchar* text) {
    if (size > 0) text[0] = '\0';
}
void APIENTRY AttachShader(GLuint, GLuint) {}
void APIENTRY LinkProgram(GLuint) {}
GLint APIENTRY GetLocation(GLuint, const GLchar*) { return -1; }

void InstallStandIns() {
    InstallGLRenderBackend();
    // Clearing after the backend install leaves every entry not set below null, so none can still
    // lead to a real GL function.
    std::memset(&GLEntry, 0, sizeof GLEntry);
    GLEntry.CreateShader = CreateShader;
    GLEntry.DeleteShader = DeleteObject;
    GLEntry.CompileShader = CompileShader;
    GLEntry.ShaderSource = ShaderSource;
    GLEntry.GetShaderiv = GetStatus;
    GLEntry.GetShaderInfoLog = GetInfoLog;
    GLEntry.CreateProgram = CreateObject;
    GLEntry.DeleteProgram = DeleteObject;
    GLEntry.GetProgramiv = GetStatus;
    GLEntry.GetProgramInfoLog = GetInfoLog;
    GLEntry.AttachShader = AttachShader;
    GLEntry.LinkProgram = LinkProgram;
    GLEntry.GetAttribLocation = GetLocation;
    GLEntry.GetUniformLocation = GetLocation;
}

void Feed(const uint8_t* data, size_t size) {
    static bool started = false;
    if (!started) {
        ResourceManager::GetDatabase().Init(16);
        InstallStandIns();
        started = true;
    }
    DataBuffer* buffer = DataBuffer::Create(static_cast<uint32_t>(size));
    if (size > 0) std::memcpy(buffer->data, data, size);
    buffer->used = static_cast<uint32_t>(size);
    ScopedResourceId scope("fuzz.qzshader", kShaderResourceType, kScopedResourceIdTransient);
    ShaderResource* shader = new ShaderResource(scope.Get());
    // The sampler table is looked at only after a load that ran to its end. A name must be shorter
    // than the limit, as the terminator needs a place too.
    if (RunCatchingFatal([&] { shader->Load(buffer); })) {
        for (int i = 0; i < shader->samplerCount; ++i)
            if (std::strlen(shader->samplers[i].samplerName) >= kShaderSamplerNameSize) FuzzFinding();
    }
    shader->Release();
    buffer->Release();
}

void Seeds(std::vector<FuzzSeed>& seeds) {
    for (const EngineShaderFile& file : EngineShaderFiles()) {
        std::string bytes;
        std::string error;
        if (BuildShaderFile(file.shader, &bytes, &error)) seeds.push_back({file.file, bytes});
    }
}

}  // namespace

ZINTARO_FUZZ_TARGET("qzshader_fuzz", Feed, Seeds);
