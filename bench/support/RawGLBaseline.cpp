/*
 * Draws a fixed set of textured triangles straight through OpenGL as the reference side of drawing
 * benchmarks. Init or InitOnTexture takes over the vertex and index arrays, builds the program and
 * settles the texture; DrawFrameInPieces then renders from those client arrays, and Shutdown
 * deletes the GL objects. These calls need a current GL context. RawGLStatesOf and RawGLDepthOf
 * translate a material's states and the engine's z into the terms the draw uses.
 */
#include "bench/support/RawGLBaseline.h"

// Has to come before the GL headers, which declare functions such as glCreateShader only when it
// is defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "bench/support/BenchRenderer.h"
#include "engine/math/Projection.h"
#include "engine/render/Material.h"

namespace {

const char kVertexSource[] = R"(#version 120
uniform mat4 uProjection;
attribute vec3 aPosition;
attribute vec4 aColor;
attribute vec2 aTexCoord;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    gl_Position = uProjection * vec4(aPosition, 1.0);
    vColor = aColor;
    vTexCoord = aTexCoord;
}
)";

const char kFragmentSource[] = R"(#version 120
uniform sampler2D uTexture;
varying vec4 vColor;
varying vec2 vTexCoord;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

// A compile error ends the process, so InitProgram needs no check of its own on what comes back.
GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "bench: baseline shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

// The GL state the baseline touches, to be put back.
struct SavedState {
    GLint program;
    GLint activeTexture;
    GLint texture;
    GLint arrayBuffer;
    GLint elementBuffer;
};

}  // namespace

RawGLStates RawGLStatesOf(const Material& material) {
    // Indexed by the material's depthTest: 2 gives GL_LEQUAL, while 0 and anything outside 0 to 6
    // give 0, which turns the test off.
    static const unsigned depthFunctions[] = {0, GL_LESS, GL_LEQUAL, GL_EQUAL, GL_GREATER, GL_GEQUAL, GL_NOTEQUAL};
    RawGLStates states;
    states.blend = material.blendMode != 0;
    states.depthFunction = material.depthTest >= 0 && material.depthTest <= 6 ? depthFunctions[material.depthTest] : 0;
    states.cullFace = material.cullMode == 1 ? GL_BACK : material.cullMode == 2 ? GL_FRONT : 0;
    return states;
}

float RawGLDepthOf(float z) {
    Projection screen;
    // The matrix row turns z into a clip depth d. The projection in DrawFrameInPieces negates z,
    // so returning -d makes d come out there.
    screen.SetOrthographic(0, kBenchWidth, 0, kBenchHeight, 0, 1);
    // The baseline's projection takes -z as the depth.
    return -(screen.matrix(2, 2) * z + screen.matrix(2, 3));
}

void RawGLBaseline::Init(std::vector<uint8_t> vertices, std::vector<uint16_t> indices, const uint32_t* pixels,
                         int width, int height) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    InitProgram();
    GLint previousTexture = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    glGenTextures(1, &m_texture);
    m_ownsTexture = true;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // Only level 0 is uploaded, and GL's default minifying filter reads mipmaps, without which the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
}

void RawGLBaseline::InitOnTexture(std::vector<uint8_t> vertices, std::vector<uint16_t> indices, unsigned texture) {
    m_vertices = std::move(vertices);
    m_indices = std::move(indices);
    InitProgram();
    m_texture = texture;
    m_ownsTexture = false;
}

void RawGLBaseline::InitProgram() {
    m_program = glCreateProgram();
    GLuint vertex = Compile(GL_VERTEX_SHADER, kVertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, kFragmentSource);
    glAttachShader(m_program, vertex);
    glAttachShader(m_program, fragment);
    glLinkProgram(m_program);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "bench: baseline program does not link\n");
        std::exit(1);
    }
    // The program keeps attached shaders alive; deleting them here only marks them, and they go
    // when glDeleteProgram runs.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    m_position = glGetAttribLocation(m_program, "aPosition");
    m_color = glGetAttribLocation(m_program, "aColor");
    m_texCoord = glGetAttribLocation(m_program, "aTexCoord");
    m_projection = glGetUniformLocation(m_program, "uProjection");
    m_sampler = glGetUniformLocation(m_program, "uTexture");
}

void RawGLBaseline::Shutdown() {
    if (m_ownsTexture) glDeleteTextures(1, &m_texture);
    glDeleteProgram(m_program);
    m_texture = 0;
    m_program = 0;
}

void RawGLBaseline::DrawFrameInPieces(int pieces) {
    // Presents what the previous call drew; this call's picture stays in the back buffer until the
    // next swap.
    SDL_GL_SwapBuffers();

    SavedState saved;
    glGetIntegerv(GL_CURRENT_PROGRAM, &saved.program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &saved.activeTexture);
    // The active unit is read before this switch, and the texture binding after it, so the saved
    // texture is that of unit 0, the unit drawn with.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved.texture);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &saved.arrayBuffer);
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &saved.elementBuffer);
    // Covers the enables, blend function, clear values, depth function and mask, viewport and cull
    // face set below. The program and the texture binding lie outside these groups, hence
    // SavedState.
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);

    glViewport(0, 0, kBenchWidth, kBenchHeight);
    glClearColor(0, 0, 0, 1);
    glClearDepth(1.0);
    // glClear leaves the depth buffer untouched while depth writes are masked, so the mask is
    // opened first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (m_states.depthFunction != 0) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(m_states.depthFunction);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (m_states.cullFace != 0) {
        glEnable(GL_CULL_FACE);
        glCullFace(m_states.cullFace);
    } else {
        glDisable(GL_CULL_FACE);
    }
    if (m_states.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    glUseProgram(m_program);
    // Orthographic (0, 1280) x (720, 0): y = 0 at the top.
    const float projection[16] = {2.0f / kBenchWidth, 0, 0, 0, 0, -2.0f / kBenchHeight, 0, 0, 0, 0, -1, 0, -1, 1, 0, 1};
    // Stored column by column: x = 1280 gives 2 - 1 = 1, y = 720 gives -2 + 1 = -1, and z is
    // negated. Uniforms go to the current program, so glUseProgram has to come first.
    glUniformMatrix4fv(m_projection, 1, GL_FALSE, projection);
    glUniform1i(m_sampler, 0);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // With a buffer bound, GL would read the pointers below as offsets into it instead of client
    // addresses.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(m_position);
    glEnableVertexAttribArray(m_color);
    glEnableVertexAttribArray(m_texCoord);
    // pieces must be at least 1 and divide both arrays evenly. Four quads (16 vertices, 24
    // indices) in four pieces give 96 bytes and 6 indices per draw.
    const size_t pieceBytes = m_vertices.size() / static_cast<size_t>(pieces);
    const auto pieceIndices = static_cast<GLsizei>(m_indices.size() / static_cast<size_t>(pieces));
    for (int piece = 0; piece < pieces; ++piece) {
        const uint8_t* base = m_vertices.data() + pieceBytes * static_cast<size_t>(piece);
        glVertexAttribPointer(m_position, 3, GL_FLOAT, GL_FALSE, 24, base);
        glVertexAttribPointer(m_color, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, base + 12);
        glVertexAttribPointer(m_texCoord, 2, GL_FLOAT, GL_FALSE, 24, base + 16);
        glDrawElements(GL_TRIANGLES, pieceIndices, GL_UNSIGNED_SHORT, m_indices.data());
    }
    glFlush();
    // Waits until GL has completed the drawing, so that a timed frame includes the work itself and
    // not just its queueing.
    glFinish();

    glPopClientAttrib();
    glPopAttrib();
    // Unit 0 is still active here, so its texture goes back before the earlier unit is selected
    // again.
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(saved.texture));
    glActiveTexture(static_cast<GLenum>(saved.activeTexture));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(saved.arrayBuffer));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(saved.elementBuffer));
    glUseProgram(static_cast<GLuint>(saved.program));
}
