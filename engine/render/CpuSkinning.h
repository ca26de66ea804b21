#pragma once
// Skinning on the CPU, for devices that draw without shaders: the skinned
// copy of a geometry whose vertices carry bone indices and weights.

class BufferGeometry;
class PrimitiveBatch;
struct Matrix4;

// A new geometry (one reference for the caller) whose vertices are the
// source's positions and normals blended over palette, with texture
// coordinates and colours copied and the bone indices and weights dropped;
// it shares the source's index buffer and primitive type. Influences whose
// bone index is count or more are left out. Null when the source has no
// vertex buffer, cannot be mapped, or lacks a float position, unsigned-byte
// bone indices or float weights.
BufferGeometry* SkinGeometryOnCpu(PrimitiveBatch* geometry, const Matrix4* palette, int count);
