#pragma once
// A model of the size a game character has, for the model load benchmarks:
// four meshes of two skinned parts each, every part a 24 x 24 grid of
// vertices (position, normal, texture coordinates, two bone influences),
// 4,608 vertices and 8,464 triangles in all, on two flat materials (one
// casting shadows), with a chain of 16 bones.

#include <string>

// The model's file bytes; exits when the writer refuses the model.
std::string BuildBenchModelFile();
