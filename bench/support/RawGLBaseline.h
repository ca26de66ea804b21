#pragma once
// The limit of the GL driver for a drawing benchmark: the same triangles as
// the engine draws, from one client vertex array in the engine's 24-byte
// layout (x, y, z floats, packed colour, u, v floats) with one draw call,
// through a minimal program that multiplies the texture by the vertex colour,
// alpha-blended unless the states say otherwise. A frame is swap, clear,
// draw, glFinish, like the engine's.
//
// The GL state it changes is put back after each frame, so that the render
// device's cache stays true.

#include <cstdint>
#include <vector>

// The fixed states of the draw, as GL enums; 0 turns a test off.
struct RawGLStates {
    bool blend = true;           // source alpha, one minus source alpha
    unsigned depthFunction = 0;  // e.g. GL_LEQUAL, with depth writes
    unsigned cullFace = 0;       // GL_BACK or GL_FRONT
};

class Material;

// The states the GL device draws the material with.
RawGLStates RawGLStatesOf(const Material& material);

// The baseline's z for a z of the engine's 1280 x 720 screen projection
// (depths 0 to 1): the baseline's projection then gives the same depth.
float RawGLDepthOf(float z);

class RawGLBaseline {
public:
    // Before Init; the default draws like the engine's quads and text.
    void SetStates(const RawGLStates& states) { m_states = states; }
    // vertices: 24 bytes each; indices into them; a width x height RGBA texture.
    // Builds the program and the texture; exits with a message when GL refuses.
    void Init(std::vector<uint8_t> vertices, std::vector<uint16_t> indices, const uint32_t* pixels, int width,
              int height);
    // The same on a GL texture of the engine's (not owned), in its format.
    void InitOnTexture(std::vector<uint8_t> vertices, std::vector<uint16_t> indices, unsigned texture);
    void Shutdown();
    // One whole frame in the 1280 x 720 screen projection (y = 0 at the top).
    void DrawFrame() { DrawFrameInPieces(1); }
    // The same with the vertices cut into pieces of equal size, one draw call
    // each (pointers moved, the first piece's indices reused): the driver's
    // floor for an engine that draws each piece on its own.
    void DrawFrameInPieces(int pieces);

private:
    RawGLStates m_states;
    std::vector<uint8_t> m_vertices;
    std::vector<uint16_t> m_indices;
    unsigned m_program = 0;
    void InitProgram();

    unsigned m_texture = 0;
    bool m_ownsTexture = false;
    int m_position = -1;
    int m_color = -1;
    int m_texCoord = -1;
    int m_projection = -1;
    int m_sampler = -1;
};
