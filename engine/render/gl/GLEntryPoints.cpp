/*
 * Fills the global GLEntry table with GL function pointers found by name through a lookup
 * callback. A constant table drives the work: each row gives two names to try, the byte offset of
 * the pointer to fill and the group that decides whether the function is required. Loading walks
 * the whole table first and logs what is absent; then the shader group and the buffer group are
 * checked in turn, and a gap there ends the program. Pointers outside those groups may stay null.
 */
#include "engine/render/gl/GLEntryPoints.h"

#include <SDL.h>
#include <cstddef>
#include <cstring>

#include "engine/core/Str.h"
#include "engine/platform/os/FatalError.h"
#include "engine/platform/os/Log.h"

GLEntryPoints GLEntry = {};

namespace {

// Ties the count to the struct, so a member added without raising the count stops the build. The
// new member needs a table row as well: a table that is one row short still compiles, with null
// names in its last row.
static_assert(sizeof(GLEntryPoints) == kGLEntryPointCount * sizeof(void*), "one pointer per entry point");
// Slot and Store copy the bytes of a void* to and from a function pointer, which works only when
// both have the same size.
static_assert(sizeof(void*) == sizeof(PFNGLBINDBUFFERPROC), "function pointers travel as void*");

enum RequiredGroup { kOptional, kShaderGroup, kBufferGroup };

// Must equal the number of kShaderGroup rows, whose indexes run from 0 to 23. RequireGroup checks
// indexes below this size, so a row numbered 24 would go unchecked until the size is raised.
constexpr int kShaderGroupSize = 24;
constexpr int kBufferGroupSize = 4;

struct EntryPoint {
    const char* coreName;
    // Tried when coreName is not found. Two rows may share one, as the shader and program deletes
    // do with glDeleteObjectARB, and both slots are then filled from the same name.
    const char* fallbackName;
    size_t offset;  // of the pointer in GLEntryPoints
    RequiredGroup group;
    // Independent of the row's place in the table, and printed in the fatal message. Optional rows
    // all carry 0 because they are never looked up by index.
    int index;  // within the group
};

#define ENTRY(member) offsetof(GLEntryPoints, member)

// In the order of loading.
const EntryPoint kEntryPoints[kGLEntryPointCount] = {
    {"glVertexAttribPointer", "glVertexAttribPointerARB", ENTRY(VertexAttribPointer), kShaderGroup, 21},
    {"glEnableVertexAttribArray", "glEnableVertexAttribArrayARB", ENTRY(EnableVertexAttribArray), kShaderGroup, 22},
    {"glDisableVertexAttribArray", "glDisableVertexAttribArrayARB", ENTRY(DisableVertexAttribArray), kShaderGroup, 23},
    {"glBindBuffer", "glBindBufferARB", ENTRY(BindBuffer), kBufferGroup, 0},
    {"glGenBuffers", "glGenBuffersARB", ENTRY(GenBuffers), kBufferGroup, 1},
    {"glDeleteBuffers", "glDeleteBuffersARB", ENTRY(DeleteBuffers), kBufferGroup, 2},
    {"glBufferData", "glBufferDataARB", ENTRY(BufferData), kBufferGroup, 3},
    {"glCreateShader", "glCreateShaderObjectARB", ENTRY(CreateShader), kShaderGroup, 0},
    {"glDeleteShader", "glDeleteObjectARB", ENTRY(DeleteShader), kShaderGroup, 1},
    {"glCompileShader", "glCompileShaderARB", ENTRY(CompileShader), kShaderGroup, 2},
    {"glShaderSource", "glShaderSourceARB", ENTRY(ShaderSource), kShaderGroup, 3},
    {"glGetShaderiv", "glGetObjectParameterivARB", ENTRY(GetShaderiv), kShaderGroup, 4},
    {"glGetShaderInfoLog", "glGetInfoLogARB", ENTRY(GetShaderInfoLog), kShaderGroup, 5},
    {"glCreateProgram", "glCreateProgramObjectARB", ENTRY(CreateProgram), kShaderGroup, 6},
    {"glDeleteProgram", "glDeleteObjectARB", ENTRY(DeleteProgram), kShaderGroup, 7},
    {"glGetProgramiv", "glGetObjectParameterivARB", ENTRY(GetProgramiv), kShaderGroup, 8},
    {"glGetProgramInfoLog", "glGetInfoLogARB", ENTRY(GetProgramInfoLog), kShaderGroup, 9},
    {"glAttachShader", "glAttachObjectARB", ENTRY(AttachShader), kShaderGroup, 10},
    {"glLinkProgram", "glLinkProgramARB", ENTRY(LinkProgram), kShaderGroup, 11},
    {"glUseProgram", "glUseProgramObjectARB", ENTRY(UseProgram), kShaderGroup, 12},
    {"glGetAttribLocation", "glGetAttribLocationARB", ENTRY(GetAttribLocation), kShaderGroup, 13},
    {"glGetUniformLocation", "glGetUniformLocationARB", ENTRY(GetUniformLocation), kShaderGroup, 14},
    {"glUniform1i", "glUniform1iARB", ENTRY(Uniform1i), kShaderGroup, 15},
    {"glUniform1f", "glUniform1fARB", ENTRY(Uniform1f), kShaderGroup, 16},
    {"glUniform2fv", "glUniform2fvARB", ENTRY(Uniform2fv), kShaderGroup, 17},
    {"glUniform3fv", "glUniform3fvARB", ENTRY(Uniform3fv), kShaderGroup, 18},
    {"glUniform4fv", "glUniform4fvARB", ENTRY(Uniform4fv), kShaderGroup, 19},
    {"glUniformMatrix4fv", "glUniformMatrix4fvARB", ENTRY(UniformMatrix4fv), kShaderGroup, 20},
    {"glBindRenderbuffer", "glBindRenderbufferEXT", ENTRY(BindRenderbuffer), kOptional, 0},
    {"glDeleteRenderbuffers", "glDeleteRenderbuffersEXT", ENTRY(DeleteRenderbuffers), kOptional, 0},
    {"glGenRenderbuffers", "glGenRenderbuffersEXT", ENTRY(GenRenderbuffers), kOptional, 0},
    {"glBindFramebuffer", "glBindFramebufferEXT", ENTRY(BindFramebuffer), kOptional, 0},
    {"glDeleteFramebuffers", "glDeleteFramebuffersEXT", ENTRY(DeleteFramebuffers), kOptional, 0},
    {"glGenFramebuffers", "glGenFramebuffersEXT", ENTRY(GenFramebuffers), kOptional, 0},
    {"glCheckFramebufferStatus", "glCheckFramebufferStatusEXT", ENTRY(CheckFramebufferStatus), kOptional, 0},
    {"glFramebufferTexture2D", "glFramebufferTexture2DEXT", ENTRY(FramebufferTexture2D), kOptional, 0},
    {"glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT", ENTRY(FramebufferRenderbuffer), kOptional, 0},
    {"glBlitFramebuffer", "glBlitFramebufferEXT", ENTRY(BlitFramebuffer), kOptional, 0},
    {"glRenderbufferStorageMultisample", "glRenderbufferStorageMultisampleEXT", ENTRY(RenderbufferStorageMultisample),
     kOptional, 0},
    {"glMapBuffer", "glMapBufferARB", ENTRY(MapBuffer), kOptional, 0},
    {"glUnmapBuffer", "glUnmapBufferARB", ENTRY(UnmapBuffer), kOptional, 0},
};

#undef ENTRY

void* SDLLookup(const char* name) { return SDL_GL_GetProcAddress(name); }

// The members have different function pointer types, so the pointer is copied out as bytes rather
// than read through a cast.
void* Slot(const EntryPoint& entry) {
    void* p;
    std::memcpy(&p, reinterpret_cast<char*>(&GLEntry) + entry.offset, sizeof p);
    return p;
}

void Store(const EntryPoint& entry, void* p) {
    std::memcpy(reinterpret_cast<char*>(&GLEntry) + entry.offset, &p, sizeof p);
}

// For index 21 of the shader group the text ends in "(shader 21)", which leads back to the row
// with that group and index.
[[noreturn]] void FailMissing(const char* groupName, int index) {
    char which[32];
    StrFormat(which, sizeof which, "%s %d", groupName, index);
    char message[256];
    StrFormat(message, sizeof message,
              "Error: OpenGL could not be initialized.\nPlease make sure you have the latest video\ncard drivers. (%s)",
              which);
    FatalError("%s", message);
}

// Stops at the first missing function of the group, by index.
void RequireGroup(RequiredGroup group, int size, const char* groupName) {
    for (int index = 0; index < size; ++index) {
        // Searching the table once per index makes the report follow the index, not the loading
        // order. With glVertexAttribPointer (21, first row) and glCreateShader (0, eighth row)
        // both missing, "shader 0" is reported.
        for (const EntryPoint& entry : kEntryPoints) {
            if (entry.group == group && entry.index == index && Slot(entry) == nullptr) FailMissing(groupName, index);
        }
    }
}

}  // namespace

void LoadGLEntryPoints() { LoadGLEntryPointsFrom(&SDLLookup); }

void LoadGLEntryPointsFrom(GLProcLookup lookup) {
    for (const EntryPoint& entry : kEntryPoints) {
        void* p = lookup(entry.coreName);
        if (p == nullptr) p = lookup(entry.fallbackName);
        if (p == nullptr)
            LogMessage("render: failed to find GL function %s%s%s", entry.coreName, " / ", entry.fallbackName);
        // A null is stored too: it overwrites a pointer from an earlier load, and it is what
        // RequireGroup looks for.
        Store(entry, p);
    }
    // The checks wait until the loop is done, so that the log already lists every missing function
    // when a fatal one ends the program.
    RequireGroup(kShaderGroup, kShaderGroupSize, "shader");
    RequireGroup(kBufferGroup, kBufferGroupSize, "buffer");
}
