#pragma once
// A shader variant as a linked GL program, with the locations of its vertex
// attributes and of the standard uniforms looked up once after linking.
//
// Attributes are never bound to fixed locations: the program's own are read
// back by name. A uniform or attribute the program lacks has location -1,
// and every setter skips it. Main thread only, with the GL context current.

#include <GL/gl.h>

#include <cstdint>

#include "engine/render/ShaderUniforms.h"
#include "engine/render/ShaderVariant.h"
#include "engine/render/VertexDeclaration.h"

class GLFragmentShader;
class GLVertexShader;
struct Matrix4;

class GLShaderProgram : public ShaderVariant {
public:
    // Compiles the record's vertex and fragment sources (both are tried even
    // when the first fails), links them and fills the variant from the
    // record. Null when a step fails; its messages are in the log. The
    // record's source offsets and lengths must lie inside fileData.
    static GLShaderProgram* Build(ShaderResource* shader, int id, const uint8_t* record, const uint8_t* fileData);

    // Takes over both shader objects; looks the attributes and uniforms up.
    GLShaderProgram(ShaderResource* shader, int id, GLuint program, GLVertexShader* vertexShader,
                    GLFragmentShader* fragmentShader);
    // Deletes the fragment shader, the vertex shader, then the program.
    ~GLShaderProgram() override;

    void Use();
    GLint GetUniformLocation(const char* uniformName) const override;
    bool HasUniform(const char* uniformName) const;
    // Bytes accounted to the shader's size counter `which`.
    int GetSize(int which) const override;

    // Setters by uniform id; nothing happens when the program lacks it.
    void SetInt(int uniform, int value);
    void SetFloat(int uniform, float value);
    void SetVector2(int uniform, const float v[2]);
    void SetVector3(int uniform, const float v[3]);
    void SetVector4(int uniform, const float v[4]);
    void SetVector4Array(int uniform, const float* v, int count);
    void SetMatrix(int uniform, const Matrix4& m);
    void SetMatrixArray(int uniform, const Matrix4* m, int count);
    // Setters by name, looked up on every call.
    void SetVector2ByName(const char* uniformName, const float v[2]);
    void SetVector3ByName(const char* uniformName, const float v[3]);
    void SetVector4ByName(const char* uniformName, const float v[4]);

    GLuint program;
    GLVertexShader* vertexShader;      // owned
    GLFragmentShader* fragmentShader;  // owned
    GLint attributeLocations[kVertexUsageCount];
    GLint uniformLocations[kShaderUniformCount];
};
