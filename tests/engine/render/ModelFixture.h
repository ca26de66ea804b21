#pragma once
// Model defs for the model tests, written with the project's qzmod writer,
// and a way to patch the written bytes.

#include <cstring>
#include <string>
#include <vector>

#include "authoring/ModelFileWriter.h"

// Two quads of four vertices each: the first rigid (position only), the
// second skinned (position, two bone indices as bytes, two float weights:
// every vertex half on bone 0, half on bone 1).
inline ModelPartDef SkinnedQuadPart() {
    ModelPartDef part;
    part.elements = {{0, 7, 3, 0}, {8, 2, 2, 12}, {9, 7, 2, 16}};
    part.stride = 24;
    part.vertexCount = 4;
    const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (const auto& p : positions) {
        part.vertexData += PackFloats({p[0], p[1], p[2]});
        part.vertexData += std::string("\x00\x01\x00\x00", 4);
        part.vertexData += PackFloats({0.5f, 0.5f});
    }
    part.indexCount = 6;
    part.indexData = PackU16({0, 1, 2, 1, 3, 2});
    part.boneIndices = {0, 1};
    return part;
}

inline ModelPartDef RigidQuadPart() {
    ModelPartDef part;
    part.elements = {{0, 7, 3, 0}};
    part.stride = 12;
    part.vertexCount = 4;
    part.vertexData = PackFloats({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0});
    part.indexCount = 6;
    part.indexData = PackU16({0, 1, 2, 1, 3, 2});
    return part;
}

inline MaterialRecordDef FlatMaterialDef(bool castsShadows) {
    MaterialRecordDef material;
    material.shaderName = "flat.qzshader";
    material.flags = castsShadows ? 48 : 32;
    return material;
}

// Two bones: the root at the origin, the second moved up by one with a
// sphere of radius 0.5 around (0, 3, 4) in its space; mesh 0 skinned on
// both, mesh 1 a rigid quad on bone 1 only. Material 0 casts shadows,
// material 1 does not. A silhouette of the two triangles of a unit quad.
inline ModelFileDef SkinnedModelDef() {
    ModelFileDef model;
    model.name = "skinned";
    model.materials = {FlatMaterialDef(true), FlatMaterialDef(false)};
    ModelMeshDef skinned;
    skinned.material = 0;
    skinned.parts = {SkinnedQuadPart()};
    ModelMeshDef rigid;
    rigid.material = 1;
    rigid.parts = {RigidQuadPart()};
    rigid.parts[0].boneIndices = {1};
    model.meshes = {skinned, rigid};
    model.hasSkeleton = true;
    ModelBoneDef root;
    root.bounds[3] = 1;
    root.meshes = {0};
    ModelBoneDef up;
    up.bind[1] = 1;
    up.bounds[1] = 3;
    up.bounds[2] = 4;
    up.bounds[3] = 0.5f;
    up.meshes = {0, 1};
    model.bones = {root, up};
    model.hasSilhouette = true;
    ModelSilhouetteDef& s = model.silhouette;
    s.vertexCount = 4;
    s.vertexData = PackFloats({0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 1});
    s.triangles = {0, 1, 2, 1, 3, 2};
    s.faceNormals = {0, 0, 1, 0, 0, 1};
    s.edges = {{0, 1, 0, -1}, {1, 2, 0, 1}, {1, 3, 1, -1}};
    model.bounds[3] = 2;
    return model;
}

inline std::string BuildModelBytes(const ModelFileDef& def) {
    std::string bytes;
    std::string error;
    if (!BuildModelFile(def, &bytes, &error)) return "writer: " + error;
    return bytes;
}

inline uint32_t BytesU32(const std::string& bytes, size_t at) {
    uint32_t value;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

inline void PatchBytesU32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
