#pragma once
// Writes model data ("qzmod", version 40): the header, the material records
// with their tables, the mesh and part records with their vertex, index and
// bone index data, the bone table and the silhouette record, in the layout
// of engine/render/ModelFormat.h.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/MaterialRecordWriter.h"

struct ModelVertexElementDef {
    int usage = 0;     // 0 position, 1 normal, 4 texcoord 0, 6 colour 0, 8 bone indices, 9 weights, ...
    int dataType = 7;  // 2 unsigned byte, 7 float, ...
    int componentCount = 3;
    int offset = 0;  // bytes into a vertex
};

struct ModelPartDef {
    std::vector<ModelVertexElementDef> elements;  // at most 8
    int stride = 0;                               // bytes per vertex; must match the layout of the elements
    int vertexCount = 0;
    std::string vertexData;   // vertexCount × stride bytes
    uint8_t streamFlags = 0;  // bit 0: keep a CPU copy
    float positionScale = 1.0f;
    float texCoordScale = 1.0f;
    int indexDataType = 4;  // 2 bytes, 4 16-bit, 6 32-bit
    int indexCount = 0;
    std::string indexData;           // indexCount indices
    float bounds[4] = {0, 0, 0, 0};  // centre x, y, z, radius
    float pointA[3] = {0, 0, 0};
    float pointB[3] = {0, 0, 0};
    std::vector<uint16_t> boneIndices;
};

struct ModelMeshDef {
    int material = -1;  // index into the materials; -1 for the default flat material
    std::vector<ModelPartDef> parts;
    float bounds[4] = {0, 0, 0, 0};
};

struct ModelBoneDef {
    // Position x, y, z; rotation quaternion x, y, z, w; scale x, y, z.
    float bind[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    float bounds[4] = {0, 0, 0, 0};  // in the bone's space
    float pointC[3] = {0, 0, 0};
    float pointD[3] = {0, 0, 0};
    std::vector<int> meshes;  // meshes drawn when the bone is visible (bits of the mask, 0-511)
};

struct ModelEdgeDef {
    int16_t a = 0;
    int16_t b = 0;
    int16_t firstTriangle = 0;
    int16_t secondTriangle = -1;  // negative: the edge borders one triangle only
};

struct ModelSilhouetteDef {
    int positionOffset = 0;  // bytes into a vertex
    int normalOffset = 12;
    int stride = 24;
    int vertexCount = 0;
    std::string vertexData;
    std::vector<uint16_t> triangles;  // three per triangle
    int indexCount = -1;              // the stored index count; -1: triangles.size()
    std::vector<float> faceNormals;   // three per triangle
    std::vector<ModelEdgeDef> edges;
};

struct ModelFileDef {
    uint32_t version = 40;
    std::string name;  // at most 31 characters; names embedded models
    std::vector<MaterialRecordDef> materials;
    std::vector<ModelMeshDef> meshes;
    bool hasSkeleton = false;  // a bone table, even with no bones
    std::vector<ModelBoneDef> bones;
    bool hasSilhouette = false;
    ModelSilhouetteDef silhouette;
    float bounds[4] = {0, 0, 0, 0};
    float pointE[3] = {0, 0, 0};
    float pointF[3] = {0, 0, 0};
};

// Little-endian bytes of floats and of 16-bit values, for vertex and index data.
std::string PackFloats(const std::vector<float>& values);
std::string PackU16(const std::vector<uint16_t>& values);

// The bytes of model data that will lie position bytes after the base its
// offsets count from (0 for a file of its own). False, with a reason in
// *error, when the def breaks a rule above.
bool BuildModelData(const ModelFileDef& model, size_t position, std::string* bytes, std::string* error);
// A file of its own.
bool BuildModelFile(const ModelFileDef& model, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteModelFile(const std::string& path, const ModelFileDef& model, std::string* error);
