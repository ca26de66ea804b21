#pragma once
// Writes scene data ("qzscn", version 104): the header, the skeleton,
// material and node records with their anim references, bones, material
// data (MaterialRecordWriter) and type data, the light-mask list, the
// embedded models (ModelFileWriter) and the embedded animation
// (AnimFileWriter), in the layout of engine/scene/SceneFormat.h. Indices
// refer to the def's own tables.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "authoring/AnimFileWriter.h"
#include "authoring/MaterialRecordWriter.h"
#include "authoring/ModelFileWriter.h"

struct SceneAnimRefDef {
    int clip = 0;      // index into the animation's clips
    int animType = 1;  // 1 transform ... 11 bones
};

struct SceneMaterialDef {
    std::string name;  // at most 47 characters
    std::vector<SceneAnimRefDef> anims;
    MaterialRecordDef material;
    uint32_t lightMaskIndex = 0xFFFFFFFFu;  // into the light masks; 0xFFFFFFFF: none
};

struct SceneBoneDef {
    // Position x, y, z; rotation quaternion x, y, z, w; scale x, y, z.
    float rest[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    int parent = -1;  // an earlier bone, or -1
};

struct SceneSkeletonDef {
    std::string name;  // at most 47 characters
    std::vector<SceneAnimRefDef> anims;
    std::vector<SceneBoneDef> bones;
};

struct SceneMaterialBindingDef {
    int material = 0;         // index into the materials
    std::vector<int> meshes;  // the meshes it is given to, 0 to 511
};

struct SceneAttachmentDef {
    std::string name;  // at most 63 characters
    int bone = -1;     // negative: the node itself
    float position[3] = {0, 0, 0};
    float rotation[4] = {0, 0, 0, 1};
};

struct SceneVertexWeightDef {
    std::vector<uint32_t> bones;  // 1 to 4 influences
    std::vector<float> weights;   // one per bone
};

struct SceneModelNodeDef {
    int model = 0;      // index into the embedded models
    int skeleton = -1;  // index into the skeletons, or -1
    std::vector<SceneMaterialBindingDef> materials;
    std::vector<SceneAttachmentDef> attachments;
    bool hasVertexWeights = false;
    std::vector<SceneVertexWeightDef> vertexWeights;
};

struct SceneLightDef {
    uint32_t diffuse = 0xFFFFFFFFu;  // packed RGBA, red in the lowest byte
    uint32_t specular = 0xFFFFFFFFu;
    uint32_t shadow = 0xFF000000u;
    float intensity = 1.0f;
    float rangeOrCone = 10.0f;  // point: range; spot: cone value
    float spotRange = 0.0f;
    float innerCone = 0.0f;
    int kind = 1;  // 1 point, 2 spot, 3 directional
    bool castsShadow = false;
    uint32_t lightMask = 0xFFFFFFFFu;
};

struct SceneCameraDef {
    float fovY = 1.0f;  // radians
    float aspect = 1.0f;
    float left = -1.0f, right = 1.0f, bottom = -1.0f, top = 1.0f;
    float zNear = 0.5f, zFar = 100.0f;
    bool perspective = true;
};

struct SceneEnvironmentDef {
    uint32_t ambient = 0xFF333333u;
    uint32_t fog = 0u;
    float fogStart = 0.0f;
    float fogEnd = 0.0f;
};

struct SceneNodeDef {
    std::string name;  // at most 47 characters
    int type = 1;      // 1 plain, 2 model, 3 light, 4 camera, 5 environment, 6 reference
    int parent = -1;   // index of another node, or -1 for a top node
    uint32_t flags = 0;
    // Position x, y, z; rotation quaternion x, y, z, w; scale x, y, z.
    float transform[10] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1};
    std::vector<SceneAnimRefDef> anims;
    // The type data of the node's type; the others are not written.
    SceneModelNodeDef model;
    SceneLightDef light;
    SceneCameraDef camera;
    SceneEnvironmentDef environment;
    std::string reference;  // type 6: the scene's name, at most 511 characters
};

struct SceneFileDef {
    std::vector<SceneSkeletonDef> skeletons;
    std::vector<SceneMaterialDef> materials;
    std::vector<SceneNodeDef> nodes;  // node 0 is the top node
    std::vector<uint32_t> lightMasks;
    std::vector<ModelFileDef> models;
    bool hasAnimation = false;
    AnimFileDef animation;
};

// The bytes of scene data that will lie position bytes after the base its
// base offsets count from (0 for a file of its own). False, with a reason
// in *error, when the def breaks a rule above.
bool BuildSceneData(const SceneFileDef& scene, size_t position, std::string* bytes, std::string* error);
// A file of its own.
bool BuildSceneFile(const SceneFileDef& scene, std::string* bytes, std::string* error);
// Builds and writes the file at path; false with a reason in *error.
bool WriteSceneFile(const std::string& path, const SceneFileDef& scene, std::string* error);
