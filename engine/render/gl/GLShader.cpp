/*
 * Turns GLSL text held in shader file data into compiled shader objects and links a vertex and a
 * fragment shader into a program. A decoded source reference tells CompileGLShader where the text
 * lies, and the Create functions wrap the result in an object that owns it. When a step fails, the
 * reason is logged, the unfinished GL object is deleted and 0 or null is returned. A linked
 * program belongs to the caller.
 */
#include "engine/render/gl/GLShader.h"

#include <cstring>

#include "engine/core/ByteReader.h"
#include "engine/core/Str.h"
#include "engine/platform/Log.h"
#include "engine/render/gl/GLEntryPoints.h"

namespace {

constexpr int kInfoLogSize = 1024;

void LogShaderInfo(GLuint shader) {
    char info[kInfoLogSize] = {};
    GLEntry.GetShaderInfoLog(shader, kInfoLogSize, nullptr, info);
    LogMessage("%s", info);
}

// The buffer must hold kInfoLogSize bytes. It is emptied first, so a call that writes nothing
// leaves an empty string to log.
void LogProgramInfo(GLuint program, char* info) {
    info[0] = '\0';
    GLEntry.GetProgramInfoLog(program, kInfoLogSize, nullptr, info);
}

// Errors left by earlier calls must not be taken for the attach's.
void DrainGLErrors() {
    // The limit ends the loop even if glGetError never stops reporting an error.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

// On failure the program is already deleted here, so the caller just returns.
bool AttachFailed(GLuint program) {
    if (glGetError() == GL_NO_ERROR) return false;
    char info[kInfoLogSize];
    LogProgramInfo(program, info);
    LogMessage("shader: could not attach shader to program: %s", info);
    GLEntry.DeleteProgram(program);
    return true;
}

}  // namespace

ShaderSourceRef ReadShaderSourceRef(const uint8_t* p) {
    ByteReader record(p, kShaderSourceRefSize);
    ShaderSourceRef source;
    // The reads follow the record's layout, 4 + 4 + 32 = 40 bytes, and must stay in this order.
    source.offset = record.U32();
    source.length = record.U32();
    record.Bytes(source.name, kShaderSourceNameSize);
    source.name[kShaderSourceNameSize] = '\0';
    return source;
}

GLuint CompileGLShader(GLenum type, const ShaderSourceRef& source, const uint8_t* fileData) {
    GLuint shader = GLEntry.CreateShader(type);
    if (shader == 0) {
        LogMessage("shader: could not create shader");
        return 0;
    }
    const GLchar* text = reinterpret_cast<const GLchar*>(fileData + source.offset);
    GLint length = static_cast<GLint>(source.length);
    GLEntry.ShaderSource(shader, 1, &text, &length);
    GLEntry.CompileShader(shader);
    GLint status = 0;
    GLEntry.GetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == 1) return shader;
    LogMessage("shader: could not compile shader %s", source.name);
    LogShaderInfo(shader);
    GLEntry.DeleteShader(shader);
    return 0;
}

GLShader::GLShader(GLuint shaderObject, const char* sourceName) : name{}, shader(shaderObject) {
    StrCopyOrDie(name, sourceName, kShaderSourceNameSize);
}

GLShader::~GLShader() { GLEntry.DeleteShader(shader); }

GLVertexShader* GLVertexShader::Create(const ShaderSourceRef& source, const uint8_t* fileData) {
    GLuint shader = CompileGLShader(GL_VERTEX_SHADER, source, fileData);
    return shader != 0 ? new GLVertexShader(shader, source.name) : nullptr;
}

GLFragmentShader* GLFragmentShader::Create(const ShaderSourceRef& source, const uint8_t* fileData) {
    GLuint shader = CompileGLShader(GL_FRAGMENT_SHADER, source, fileData);
    return shader != 0 ? new GLFragmentShader(shader, source.name) : nullptr;
}

GLuint LinkGLProgram(GLVertexShader* vertexShader, GLFragmentShader* fragmentShader) {
    GLuint program = GLEntry.CreateProgram();
    DrainGLErrors();
    GLEntry.AttachShader(program, vertexShader->shader);
    // No second drain is needed before the next attach: passing this check means no error was
    // reported.
    if (AttachFailed(program)) return 0;
    GLEntry.AttachShader(program, fragmentShader->shader);
    if (AttachFailed(program)) return 0;
    GLEntry.LinkProgram(program);
    GLint status = 0;
    GLEntry.GetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == 1) return program;
    char info[kInfoLogSize];
    LogProgramInfo(program, info);
    LogMessage("shader: could not link program %s/%s:", vertexShader->name, fragmentShader->name);
    LogMessage("%s", info);
    GLEntry.DeleteProgram(program);
    return 0;
}
