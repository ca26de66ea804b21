#pragma once
// The newer GL functions, called through pointers looked up at run time:
// buffer objects, shaders, framebuffers and buffer mapping. Each is looked up
// by its core name, then by its ARB or EXT name.
//
// LoadGLEntryPoints runs once, with the context current, before any buffer,
// shader or framebuffer is made. A missing shader or buffer function is
// fatal; the framebuffer and mapping functions may stay null, and their
// callers go by the capability flags. Main thread only.

#include <GL/gl.h>
#include <GL/glext.h>

// NOLINTBEGIN(readability-identifier-naming): named after the functions they hold
struct GLEntryPoints {
    PFNGLVERTEXATTRIBPOINTERPROC VertexAttribPointer;
    PFNGLENABLEVERTEXATTRIBARRAYPROC EnableVertexAttribArray;
    PFNGLDISABLEVERTEXATTRIBARRAYPROC DisableVertexAttribArray;
    PFNGLBINDBUFFERPROC BindBuffer;
    PFNGLGENBUFFERSPROC GenBuffers;
    PFNGLDELETEBUFFERSPROC DeleteBuffers;
    PFNGLBUFFERDATAPROC BufferData;
    PFNGLCREATESHADERPROC CreateShader;
    PFNGLDELETESHADERPROC DeleteShader;
    PFNGLCOMPILESHADERPROC CompileShader;
    PFNGLSHADERSOURCEPROC ShaderSource;
    PFNGLGETSHADERIVPROC GetShaderiv;
    PFNGLGETSHADERINFOLOGPROC GetShaderInfoLog;
    PFNGLCREATEPROGRAMPROC CreateProgram;
    PFNGLDELETEPROGRAMPROC DeleteProgram;
    PFNGLGETPROGRAMIVPROC GetProgramiv;
    PFNGLGETPROGRAMINFOLOGPROC GetProgramInfoLog;
    PFNGLATTACHSHADERPROC AttachShader;
    PFNGLLINKPROGRAMPROC LinkProgram;
    PFNGLUSEPROGRAMPROC UseProgram;
    PFNGLGETATTRIBLOCATIONPROC GetAttribLocation;
    PFNGLGETUNIFORMLOCATIONPROC GetUniformLocation;
    PFNGLUNIFORM1IPROC Uniform1i;
    PFNGLUNIFORM1FPROC Uniform1f;
    PFNGLUNIFORM2FVPROC Uniform2fv;
    PFNGLUNIFORM3FVPROC Uniform3fv;
    PFNGLUNIFORM4FVPROC Uniform4fv;
    PFNGLUNIFORMMATRIX4FVPROC UniformMatrix4fv;
    PFNGLBINDRENDERBUFFERPROC BindRenderbuffer;
    PFNGLDELETERENDERBUFFERSPROC DeleteRenderbuffers;
    PFNGLGENRENDERBUFFERSPROC GenRenderbuffers;
    PFNGLBINDFRAMEBUFFERPROC BindFramebuffer;
    PFNGLDELETEFRAMEBUFFERSPROC DeleteFramebuffers;
    PFNGLGENFRAMEBUFFERSPROC GenFramebuffers;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC CheckFramebufferStatus;
    PFNGLFRAMEBUFFERTEXTURE2DPROC FramebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC FramebufferRenderbuffer;
    PFNGLBLITFRAMEBUFFERPROC BlitFramebuffer;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC RenderbufferStorageMultisample;
    PFNGLMAPBUFFERPROC MapBuffer;
    PFNGLUNMAPBUFFERPROC UnmapBuffer;
};
// NOLINTEND(readability-identifier-naming)

constexpr int kGLEntryPointCount = 41;

// Every pointer null until loaded.
extern GLEntryPoints GLEntry;

// Finds a GL function by name; null when the driver lacks it.
using GLProcLookup = void* (*)(const char* name);

// Loads through SDL's lookup.
void LoadGLEntryPoints();
// Loads through lookup: each missing function is logged as "render: failed
// to find GL function %s / %s"; then the first missing shader function (by
// its index, 0-23), else the first missing buffer function (0-3), ends the
// program with "Error: OpenGL could not be initialized. ..." naming it.
void LoadGLEntryPointsFrom(GLProcLookup lookup);
