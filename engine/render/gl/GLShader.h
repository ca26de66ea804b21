#pragma once
// GLSL shader objects compiled from the text of a shader file, and linking
// them into programs. Main thread only, with the GL context current and the
// entry points loaded.

#include <GL/gl.h>

#include <cstdint>

constexpr int kShaderSourceNameSize = 32;
constexpr int kShaderSourceRefSize = 40;

// Where a shader's text lies in the file data: offset, length in bytes (the
// text is not zero-terminated) and its name for messages. The reader of the
// file checks offset and length against the file before compiling.
struct ShaderSourceRef {
    uint32_t offset;
    uint32_t length;
    char name[kShaderSourceNameSize + 1];  // the stored 32 bytes, terminated
};

// The source reference of kShaderSourceRefSize bytes at p: offset, length,
// 32-byte name.
ShaderSourceRef ReadShaderSourceRef(const uint8_t* p);

// Compiles the text as a shader of type (GL_VERTEX_SHADER or
// GL_FRAGMENT_SHADER); the shader object, or 0 after logging "shader: could
// not create shader" or "shader: could not compile shader %s" and GL's log.
GLuint CompileGLShader(GLenum type, const ShaderSourceRef& source, const uint8_t* fileData);

class GLShader {
public:
    // Deletes the GL shader object.
    virtual ~GLShader();
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    char name[kShaderSourceNameSize];  // the source name, for messages
    GLuint shader;

protected:
    // Takes over the shader object; a name that fills all 32 bytes is fatal.
    GLShader(GLuint shaderObject, const char* sourceName);
};

class GLVertexShader : public GLShader {
public:
    // Compiled from the source; null when compiling fails.
    static GLVertexShader* Create(const ShaderSourceRef& source, const uint8_t* fileData);

private:
    using GLShader::GLShader;
};

class GLFragmentShader : public GLShader {
public:
    static GLFragmentShader* Create(const ShaderSourceRef& source, const uint8_t* fileData);

private:
    using GLShader::GLShader;
};

// Links the two into a new program; the program, or 0 after logging why.
GLuint LinkGLProgram(GLVertexShader* vertexShader, GLFragmentShader* fragmentShader);
