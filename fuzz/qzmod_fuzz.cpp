// Model files: the whole file is checked as the model loader checks it
// before it builds anything (header, materials, meshes, parts with their
// vertex and index streams and index values, bones, silhouette). Building
// the GL buffers is left out.

#include "authoring/ModelFileWriter.h"
#include "engine/render/Material.h"
#include "engine/render/ModelFileCheck.h"
#include "fuzz/FuzzTarget.h"
#include "tools/mkdata/DemoModels.h"

namespace {

void Feed(const uint8_t* data, size_t size) {
    RunCatchingFatal([&] { CheckModelData(data, data, size, "fuzz.qzmod", kMaterialCastsShadows); });
}

// A two-bone skinned strip with a silhouette, its mesh on a shadow-casting material.
ModelFileDef SkinnedModel() {
    ModelFileDef model;
    model.name = "skinned";
    MaterialRecordDef material;
    material.shaderName = "flat.qzshader";
    material.textures.push_back({"color", "Textures/null.qztex", 0, 0});
    material.parameters.push_back({"sTint", {1, 0.5f, 0.25f, 1}});
    model.materials = {material, material};
    ModelPartDef part;
    part.elements = {{0, 7, 3, 0}, {8, 2, 2, 12}, {9, 7, 2, 16}};
    part.stride = 24;
    part.vertexCount = 4;
    std::vector<float> floats;
    std::string vertices;
    const float positions[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    for (int v = 0; v < 4; ++v) {
        vertices += PackFloats({positions[v][0], positions[v][1], positions[v][2]});
        vertices += std::string("\x00\x01\x00\x00", 4);
        vertices += PackFloats({0.75f, 0.25f});
    }
    part.vertexData = vertices;
    part.indexCount = 6;
    part.indexData = PackU16({0, 1, 2, 1, 3, 2});
    part.boneIndices = {0, 1};
    ModelMeshDef mesh;
    mesh.material = 1;
    mesh.parts = {part, DemoBoxPart(0.25f)};
    mesh.parts[1].boneIndices = {1};
    model.meshes = {mesh};
    model.hasSkeleton = true;
    ModelBoneDef root;
    root.bounds[3] = 1;
    root.meshes = {0};
    ModelBoneDef tip = root;
    tip.bind[1] = 1;
    tip.bind[9] = 0;
    model.bones = {root, tip};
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

void Seeds(std::vector<FuzzSeed>& seeds) {
    std::string bytes;
    std::string error;
    if (BuildModelFile(DemoModel(), &bytes, &error)) seeds.push_back({"demo", bytes});
    if (BuildModelFile(SkinnedModel(), &bytes, &error)) seeds.push_back({"skinned-silhouette", bytes});
    ModelFileDef empty;
    empty.hasSkeleton = true;
    if (BuildModelFile(empty, &bytes, &error)) seeds.push_back({"empty-skeleton", bytes});
}

}  // namespace

ZINTARO_FUZZ_TARGET("qzmod_fuzz", Feed, Seeds);
