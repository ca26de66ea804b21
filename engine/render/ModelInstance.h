#pragma once
// One drawable use of a model: the model plus one mesh instance per mesh,
// each with its own material reference and hidden flag, so that one copy's
// materials and meshes change without touching the shared model.
//
// Drawing culls the instance against the current render scene (ModelCuller)
// and submits every visible part: rigid parts with one matrix, skinned parts
// with their sub-palette of bone matrices. Main thread only, between
// RenderScene::Begin and End.

#include <cstddef>
#include <cstdint>

class Material;
class ModelResource;
struct Matrix4;
struct SilhouetteMesh;
struct Vector4;

class MeshInstance {
public:
    MeshInstance() = default;
    // Copies model, mesh index and hidden flag; a new reference on the material.
    MeshInstance(const MeshInstance& other);
    MeshInstance& operator=(const MeshInstance&) = delete;
    // Releases the material.
    ~MeshInstance();

    // Stores both; the material becomes the mesh's, with a new reference.
    void Init(ModelResource* model, int meshIndex);
    void SetHidden(bool value) { hidden = value ? 1 : 0; }
    // A reference on the new material, then the old one is released.
    void SetMaterial(Material* value);
    int GetPartCount() const;

    // Every part of the mesh with the world matrix (the hidden flag is the
    // caller's business). In a shadow pass nothing is drawn unless the
    // material casts shadows, and parts without shadow geometry are skipped.
    void Draw(const Matrix4& world, const Vector4* sortPosition);
    // Every part with skinning: a part with bone indices in its vertices
    // gets the sub-palette its bone index list selects from palette; a rigid
    // part the palette entry of its first bone index (0 without one). A part
    // naming an entry at or past count is not drawn. boneMatrices, when
    // given, place the rigid parts' sort positions.
    void DrawSkinned(const Matrix4* palette, int count, const Matrix4* boneMatrices);

    ModelResource* model = nullptr;  // not owned
    int meshIndex = -1;
    Material* material = nullptr;  // one reference
    uint8_t hidden = 0;
};

class ModelInstance {
public:
    // A reference on the model, no mesh instances.
    explicit ModelInstance(ModelResource* model);
    // Releases the mesh instances' materials, last first, then the model.
    ~ModelInstance();
    ModelInstance(const ModelInstance&) = delete;
    ModelInstance& operator=(const ModelInstance&) = delete;

    // One mesh instance per mesh of the model, shown, on its mesh's material.
    static ModelInstance* Create(ModelResource* model);
    // ResourceManager::Load of the name, then Create over the meshes the
    // model has now (none while its file is still being read). Null when the
    // name is not a model.
    static ModelInstance* CreateFromFile(const char* name);
    // The embedded model (ModelResource::FindOrCreateEmbedded), without mesh instances.
    static ModelInstance* CreateEmbedded(const uint8_t* record, const uint8_t* base, size_t size);
    // The same model with a copy of every mesh instance.
    static ModelInstance* Clone(const ModelInstance& other);

    // Culls with the world matrix, then submits the visible, shown meshes;
    // a model with bones is drawn in its bind pose placed by world.
    void Draw(const Matrix4& world);
    // Culls with the bone matrices (count 1: the model's sphere with that
    // matrix; else one matrix per bone), builds the palette from the bones'
    // inverse bind matrices and submits the visible, shown meshes.
    void DrawSkinned(const Matrix4* boneMatrices, int count);
    // Debug: each bone's bounding sphere around its matrix, in six colours.
    void DrawBoneSpheres(const Matrix4* boneMatrices);

    SilhouetteMesh* GetSilhouette() const;
    int GetVertexCount() const;
    int GetTriangleCount() const;

    ModelResource* model;         // one reference
    MeshInstance* meshInstances;  // meshInstanceCount of them; null when none
    int meshInstanceCount;
};

// Silhouette fins: a quad extruded along the vertex normals by length from
// every edge on the outline seen from the current scene's camera, opaque
// black on the edge fading to transparent, submitted with the material.
void DrawSilhouetteFins(const SilhouetteMesh& mesh, const Matrix4& world, float length, Material* material);
