/*
 * Builds a skinned test model in memory and returns it as file bytes. GridPart makes one open
 * cylinder of radius 1 and height 1, and BuildBenchModelFile stacks eight of them, two to a mesh,
 * adds materials and bones, and hands the whole to the model writer. The geometry is computed from
 * the constants alone, so every run loads the same bytes.
 */
#include "bench/support/BenchModel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "authoring/ModelFileWriter.h"

namespace {

constexpr int kMeshes = 4;
constexpr int kPartsPerMesh = 2;
constexpr int kGrid = 24;
constexpr int kBones = 16;
// Position, normal, texture coordinates, two byte indices (padded to four
// bytes), two weights.
constexpr int kStride = 44;

ModelPartDef GridPart(int index) {
    ModelPartDef part;
    // The last number of each entry is a byte offset and must follow the order in which the loop
    // below appends: 12 bytes of position, 12 of normal, 8 of texture coordinates, 4 of bone
    // indices and 8 of weights make kStride.
    part.elements = {{0, 7, 3, 0}, {1, 7, 3, 12}, {4, 7, 2, 24}, {8, 2, 2, 32}, {9, 7, 2, 36}};
    part.stride = kStride;
    part.vertexCount = kGrid * kGrid;
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            // Dividing by kGrid - 1 makes the last column exactly 1, so it lies on the first
            // column's positions but has its own texture coordinate.
            const float u = static_cast<float>(x) / (kGrid - 1);
            const float v = static_cast<float>(y) / (kGrid - 1);
            const float height = static_cast<float>(index) + v;
            part.vertexData += PackFloats({std::cos(u * 6.2831853f), height, std::sin(u * 6.2831853f)});
            part.vertexData += PackFloats({std::cos(u * 6.2831853f), 0, std::sin(u * 6.2831853f), u, v});
            // Two neighbouring bones of the part's sub-palette.
            const int bone = y * (kBones - 1) / kGrid;
            const char influences[4] = {static_cast<char>(bone), static_cast<char>(bone + 1), 0, 0};
            part.vertexData += std::string(influences, 4);
            part.vertexData += PackFloats({1 - v, v});
        }
    }
    std::vector<uint16_t> indices;
    // 23 x 23 squares of two triangles give 3,174 indices; the largest is 575, well within 16
    // bits.
    for (int y = 0; y + 1 < kGrid; ++y) {
        for (int x = 0; x + 1 < kGrid; ++x) {
            const auto corner = static_cast<uint16_t>(y * kGrid + x);
            const auto below = static_cast<uint16_t>(corner + kGrid);
            // The first square gives 0, 1, 24 and 1, 25, 24: both triangles turn the same way.
            indices.insert(indices.end(), {corner, static_cast<uint16_t>(corner + 1), below,
                                           static_cast<uint16_t>(corner + 1), static_cast<uint16_t>(below + 1), below});
        }
    }
    part.indexCount = static_cast<int>(indices.size());
    part.indexData = PackU16(indices);
    // The farthest vertex is about 1.12 from the cylinder's middle, so 1.5 encloses the part.
    part.bounds[1] = static_cast<float>(index) + 0.5f;
    part.bounds[3] = 1.5f;
    // Entry b is bone b, so the index bytes in the vertices are also the skeleton's bone numbers.
    for (int b = 0; b < kBones; ++b) part.boneIndices.push_back(static_cast<uint16_t>(b));
    return part;
}

}  // namespace

std::string BuildBenchModelFile() {
    ModelFileDef model;
    model.name = "bench";
    MaterialRecordDef shadowed;
    shadowed.shaderName = "flat.qzshader";
    shadowed.flags = 48;
    MaterialRecordDef plain = shadowed;
    plain.flags = 32;
    model.materials = {shadowed, plain};
    for (int m = 0; m < kMeshes; ++m) {
        ModelMeshDef mesh;
        mesh.material = m % 2;
        for (int p = 0; p < kPartsPerMesh; ++p) mesh.parts.push_back(GridPart(m * kPartsPerMesh + p));
        // The stack reaches from y 0 to 8, so its middle is at 4; each mesh takes the bounds of
        // the whole model, not of its own two parts.
        mesh.bounds[1] = kMeshes;
        mesh.bounds[3] = kMeshes * 2.0f;
        model.meshes.push_back(mesh);
    }
    model.hasSkeleton = true;
    for (int b = 0; b < kBones; ++b) {
        ModelBoneDef bone;
        bone.bind[1] = static_cast<float>(b) * 0.5f;
        bone.bounds[3] = 1.5f;
        for (int m = 0; m < kMeshes; ++m) bone.meshes.push_back(m);
        model.bones.push_back(bone);
    }
    model.bounds[1] = kMeshes;
    model.bounds[3] = kMeshes * 2.0f;
    std::string bytes;
    std::string error;
    if (!BuildModelFile(model, &bytes, &error)) {
        std::fprintf(stderr, "bench: model: %s\n", error.c_str());
        std::exit(1);
    }
    return bytes;
}
