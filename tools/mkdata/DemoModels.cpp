/*
 * Generates a box as packed vertex and index data, wraps it in a model with one mesh and one
 * material, and writes the file. The bounding radius is worked out with the geometry and copied
 * upwards from part to mesh to model.
 */
#include "tools/mkdata/DemoModels.h"

#include <cmath>
#include <filesystem>
#include <system_error>

ModelPartDef DemoBoxPart(float half) {
    ModelPartDef part;
    // The last number is the byte offset: the normal follows the three position floats at 12, and
    // both together fill the stride of 24.
    part.elements = {{0, 7, 3, 0}, {1, 7, 3, 12}};
    part.stride = 24;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    // Each face: its normal axis and sign, and two axes spanning it.
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            // Taking the next two axes in cyclic order makes u cross v point along the positive
            // normal axis.
            int u = (axis + 1) % 3;
            int v = (axis + 2) % 3;
            // Read before this face's corners are added; there are six floats to a vertex, so the
            // faces start at 0, 4, 8 and so on up to 20.
            uint16_t first = static_cast<uint16_t>(vertices.size() / 6);
            const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& corner : corners) {
                float p[3];
                float n[3] = {0, 0, 0};
                p[axis] = sign * half;
                // Mirroring u on the negative faces reverses their corner order, so the triangles
                // of all six faces wind the same way seen from outside. Without it three faces
                // would be inside out.
                p[u] = corner[0] * half * sign;
                p[v] = corner[1] * half;
                n[axis] = sign;
                vertices.insert(vertices.end(), {p[0], p[1], p[2], n[0], n[1], n[2]});
            }
            // Two triangles share the diagonal from corner 0 to corner 2; the second face gives 4,
            // 5, 6 and 4, 6, 7.
            indices.insert(indices.end(), {first, uint16_t(first + 1), uint16_t(first + 2), first, uint16_t(first + 2),
                                           uint16_t(first + 3)});
        }
    }
    part.vertexCount = static_cast<int>(vertices.size() / 6);
    part.vertexData = PackFloats(vertices);
    part.indexDataType = 4;
    part.indexCount = static_cast<int>(indices.size());
    part.indexData = PackU16(indices);
    // The distance from the centre to a corner: a half edge of 0.5 gives about 0.866.
    float radius = half * std::sqrt(3.0f);
    part.bounds[3] = radius;
    return part;
}

ModelFileDef DemoModel() {
    ModelFileDef model;
    model.name = "demo";
    MaterialRecordDef material;
    material.shaderName = "flat.qzshader";
    // Red is in the low byte: FF red, 80 green, 20 blue.
    material.diffuseColor = 0xFF2080FFu;  // orange, opaque
    model.materials.push_back(material);
    ModelMeshDef mesh;
    mesh.material = 0;
    mesh.parts.push_back(DemoBoxPart(0.5f));
    // The only part is centred on the origin, so its radius serves the mesh and the model
    // unchanged. With more parts it would have to cover them all.
    mesh.bounds[3] = mesh.parts[0].bounds[3];
    model.meshes.push_back(mesh);
    model.bounds[3] = mesh.bounds[3];
    return model;
}

bool WriteDemoModels(const std::string& outDir, std::string* error) {
    std::string dir = outDir + "/Models";
    std::error_code created;
    std::filesystem::create_directories(dir, created);
    if (created) {
        *error = "cannot create " + dir;
        return false;
    }
    return WriteModelFile(dir + "/demo.qzmod", DemoModel(), error);
}
