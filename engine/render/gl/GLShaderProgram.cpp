/*
 * Makes a shader variant from a file record and sends uniform values to its linked program. Build
 * compiles and links, and the constructor then stores the attribute and uniform locations that the
 * setters by id and the render device use. Setters write to whichever program GL has in use, not
 * necessarily this one, so Use or an equal UseProgram call must come first.
 */
#include "engine/render/gl/GLShaderProgram.h"

#include "engine/math/Matrix4.h"
#include "engine/render/gl/GLEntryPoints.h"
#include "engine/render/gl/GLShader.h"

// SetMatrixArray passes the address of the first matrix and a count, so the second has to start
// exactly 64 bytes later.
static_assert(sizeof(Matrix4) == 16 * sizeof(float), "matrix arrays go to GL as packed floats");

namespace {

// Byte offsets of the two source references in a variant record.
constexpr int kVertexSourceRef = 32;
// Follows the vertex reference directly: 32 + 40 = 72.
constexpr int kFragmentSourceRef = 72;

}  // namespace

GLShaderProgram* GLShaderProgram::Build(ShaderResource* shader, int id, const uint8_t* record,
                                        const uint8_t* fileData) {
    GLVertexShader* vertexShader = GLVertexShader::Create(ReadShaderSourceRef(record + kVertexSourceRef), fileData);
    GLFragmentShader* fragmentShader =
        GLFragmentShader::Create(ReadShaderSourceRef(record + kFragmentSourceRef), fileData);
    GLuint linked = 0;
    if (vertexShader != nullptr && fragmentShader != nullptr) linked = LinkGLProgram(vertexShader, fragmentShader);
    // One path covers a failed compile and a failed link. Either pointer may be null here, which
    // delete accepts; the program needs no cleanup, as LinkGLProgram removed it.
    if (linked == 0) {
        delete vertexShader;
        delete fragmentShader;
        return nullptr;
    }
    GLShaderProgram* result = new GLShaderProgram(shader, id, linked, vertexShader, fragmentShader);
    result->SetFromRecord(record);
    return result;
}

GLShaderProgram::GLShaderProgram(ShaderResource* shader_, int id_, GLuint program_, GLVertexShader* vertexShader_,
                                 GLFragmentShader* fragmentShader_)
    : ShaderVariant(shader_, id_), program(program_), vertexShader(vertexShader_), fragmentShader(fragmentShader_) {
    // Usage and uniform ids index the name tables directly, so the tables must keep the order of
    // the ids. Usages 0 and 2 found in the program add 1 and 4 to the mask.
    for (int usage = 0; usage < kVertexUsageCount; ++usage) {
        attributeLocations[usage] = GLEntry.GetAttribLocation(program, VertexAttributeNames[usage]);
        if (attributeLocations[usage] != -1) attributeMask |= 1 << usage;
    }
    for (int uniform = 0; uniform < kShaderUniformCount; ++uniform)
        uniformLocations[uniform] = GLEntry.GetUniformLocation(program, ShaderUniformNames[uniform]);
}

// The shaders are still attached at this point. GL only marks an attached shader for deletion and
// frees it once the program is gone.
GLShaderProgram::~GLShaderProgram() {
    delete fragmentShader;
    delete vertexShader;
    GLEntry.DeleteProgram(program);
}

void GLShaderProgram::Use() { GLEntry.UseProgram(program); }

GLint GLShaderProgram::GetUniformLocation(const char* uniformName) const {
    return GLEntry.GetUniformLocation(program, uniformName);
}

bool GLShaderProgram::HasUniform(const char* uniformName) const { return GetUniformLocation(uniformName) != -1; }

int GLShaderProgram::GetSize(int which) const { return which == 0 ? 356 : 0; }

void GLShaderProgram::SetInt(int uniform, int value) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.Uniform1i(location, value);
}

void GLShaderProgram::SetFloat(int uniform, float value) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.Uniform1f(location, value);
}

void GLShaderProgram::SetVector2(int uniform, const float v[2]) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.Uniform2fv(location, 1, v);
}

void GLShaderProgram::SetVector3(int uniform, const float v[3]) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.Uniform3fv(location, 1, v);
}

void GLShaderProgram::SetVector4(int uniform, const float v[4]) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.Uniform4fv(location, 1, v);
}

void GLShaderProgram::SetVector4Array(int uniform, const float* v, int count) {
    GLint location = uniformLocations[uniform];
    // The count is in vectors, not floats: 3 reads 12 floats from v.
    if (location != -1) GLEntry.Uniform4fv(location, count, v);
}

void GLShaderProgram::SetMatrix(int uniform, const Matrix4& m) {
    GLint location = uniformLocations[uniform];
    // GL_FALSE means no transposing, so GL reads the 16 floats column by column.
    if (location != -1) GLEntry.UniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void GLShaderProgram::SetMatrixArray(int uniform, const Matrix4* m, int count) {
    GLint location = uniformLocations[uniform];
    if (location != -1) GLEntry.UniformMatrix4fv(location, count, GL_FALSE, m[0].m);
}

void GLShaderProgram::SetVector2ByName(const char* uniformName, const float v[2]) {
    // Asks GL by name each time, which works for uniforms outside the standard table but costs
    // more than the setters by id.
    GLint location = GetUniformLocation(uniformName);
    if (location != -1) GLEntry.Uniform2fv(location, 1, v);
}

void GLShaderProgram::SetVector3ByName(const char* uniformName, const float v[3]) {
    GLint location = GetUniformLocation(uniformName);
    if (location != -1) GLEntry.Uniform3fv(location, 1, v);
}

void GLShaderProgram::SetVector4ByName(const char* uniformName, const float v[4]) {
    GLint location = GetUniformLocation(uniformName);
    if (location != -1) GLEntry.Uniform4fv(location, 1, v);
}
