#pragma once
// Textured rectangles in the current render scene: a rectangle (x, y,
// width, height) in a local plane, placed by a matrix, with a colour per
// corner (packed RGBA, red in the lowest byte). Texture coordinates are
// scaled by the used area of the material's first texture. A current scene
// must exist.

#include <cstdint>

class Material;
class PrimitiveBatch;
struct Matrix4;

// Appends 4 vertices and 6 indices; the batch must have room for them.
// The edge towards the projection's bottom gets v = 0. The triangles turn
// counter-clockwise in the rectangle's plane (y up) in every projection.
void AppendQuad(PrimitiveBatch* batch, const Matrix4& matrix, const float rect[4], Material* material,
                const uint32_t colors[4]);
// One quad in the current scene, its matrix applied here. Quads drawn one
// after another with the same material (and so texture and state) go into
// one batch and one draw call, in the order they were drawn.
void DrawQuadCornerColors(const Matrix4& matrix, const float rect[4], Material* material, const uint32_t colors[4]);
void DrawQuad(const Matrix4& matrix, const float rect[4], Material* material, uint32_t color);
void DrawCenteredQuad(const Matrix4& matrix, const float halfSize[2], Material* material, uint32_t color);
// A flat quad along the segment with DefaultFlatMaterial, reaching the
// segment's length past each end's midpoint side and the thickness to each
// side of the line. A segment of length 0 draws nothing.
void DrawThickLine(const float from[2], const float to[2], float thickness, uint32_t color);
