/*
 * Turns two GLSL texts held in memory into a linked program for device tests. Each text is wrapped
 * in a source reference that spans all of it and compiled for its stage, and the two are linked
 * only when both shaders exist. A failed build prints a line and returns null.
 */
#include "tests/engine/render/gl/GLTestProgram.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/render/gl/GLShader.h"
#include "engine/render/gl/GLShaderProgram.h"

const char kPassThroughVertex[] = R"(#version 120
attribute vec4 vPosition;
attribute vec4 vColor0;
varying vec4 fColor;
void main() {
    gl_Position = vPosition;
    fColor = vColor0;
}
)";

const char kPassThroughFragment[] = R"(#version 120
varying vec4 fColor;
void main() {
    gl_FragColor = fColor;
}
)";

namespace {

ShaderSourceRef WholeText(const char* text, const char* name) {
    ShaderSourceRef ref = {};
    ref.offset = 0;
    ref.length = static_cast<uint32_t>(std::strlen(text));
    std::snprintf(ref.name, sizeof ref.name, "%s", name);
    return ref;
}

}  // namespace

GLShaderProgram* BuildTestProgram(const char* vertexSource, const char* fragmentSource, int id) {
    GLVertexShader* vertex =
        GLVertexShader::Create(WholeText(vertexSource, "vertex"), reinterpret_cast<const uint8_t*>(vertexSource));
    GLFragmentShader* fragment = GLFragmentShader::Create(WholeText(fragmentSource, "fragment"),
                                                          reinterpret_cast<const uint8_t*>(fragmentSource));
    GLuint linked = vertex != nullptr && fragment != nullptr ? LinkGLProgram(vertex, fragment) : 0;
    // Zero stands for a failed compile as well as a failed link, so either shader may be null
    // here, which delete accepts.
    if (linked == 0) {
        std::printf("FAIL test program did not build\n");
        delete vertex;
        delete fragment;
        return nullptr;
    }
    return new GLShaderProgram(nullptr, id, linked, vertex, fragment);
}
