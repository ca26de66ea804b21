#pragma once
// GLSL programs from source text for device tests, without a shader file:
// the program has no owning shader resource.

class GLShaderProgram;

// Compiles and links the two texts; null (and a "FAIL" line) when GL refuses.
GLShaderProgram* BuildTestProgram(const char* vertexSource, const char* fragmentSource, int id);

// Draws colour vertices where they are, in their colour: vPosition, vColor0.
extern const char kPassThroughVertex[];
extern const char kPassThroughFragment[];
