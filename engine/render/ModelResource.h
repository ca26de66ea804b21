#pragma once
// Static and skinned mesh data ("qzmod", resource type 5): materials, meshes
// made of ready-to-draw parts, an optional skeleton of bones for skinning
// and per-bone culling, an optional silhouette edge mesh, and bounds.
//
// Loading does all the work once: the data are checked (ModelFileCheck.h),
// every vertex and index stream goes into static GL buffers, every material
// is made, the shadow geometry of shadow-casting parts and every part's
// shader bindings are prepared and the bones' inverse bind matrices
// computed. Nothing points into the file's bytes afterwards; the model does
// not change once loaded. Main thread only, with the GL context current.

#include <cstddef>
#include <cstdint>

#include "engine/core/BitArray.h"
#include "engine/core/DynArray.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4.h"
#include "engine/render/ModelFormat.h"
#include "engine/resource/Resource.h"

#include "engine/render/VertexStreamRecord.h"

class BufferGeometry;
class Material;
class ShaderBinding;

struct ModelPart {
    BufferGeometry* geometry = nullptr;        // owned reference: indexed triangles
    BufferGeometry* shadowGeometry = nullptr;  // owned reference or null: for shadow passes
    ShaderBinding* binding = nullptr;          // held by the mesh material
    ShaderBinding* shadowBinding = nullptr;    // held by the mesh material, or null
    BoundingSphere bounds;
    float pointA[3] = {0, 0, 0};
    float pointB[3] = {0, 0, 0};
    DynArray<uint32_t> boneIndices;  // the part's sub-palette, into the model's bones
};

struct ModelMesh {
    Material* material = nullptr;  // not owned: one of the model's or DefaultFlatMaterial
    DynArray<ModelPart> parts;
    BoundingSphere bounds;
};

struct ModelBone {
    ModelBone() : meshMask(kModelMaxMeshes) {}

    Matrix4 inverseBind;
    BoundingSphere bounds;  // in the bone's space
    float pointC[3] = {0, 0, 0};
    float pointD[3] = {0, 0, 0};
    // Around the bone's origin, enclosing the bounds.
    float cullRadius = 0.0f;
    BitArray meshMask;  // meshes to draw when this bone is visible
};

// Edges with the triangles on either side, for silhouettes.
struct SilhouetteVertex {
    float position[3];
    float unused0;
    float normal[3];
    float unused1;
};

struct SilhouetteEdge {
    int16_t a;
    int16_t b;
    int16_t firstTriangle;
    int16_t secondTriangle;  // negative: the edge borders one triangle only
};
static_assert(sizeof(SilhouetteEdge) == 8, "edge records are copied as they are stored");

struct SilhouetteMesh {
    ~SilhouetteMesh();

    SilhouetteVertex* vertices = nullptr;
    int vertexCount = 0;
    Vector4* faceNormals = nullptr;  // one per triangle, w not set
    uint16_t* triangles = nullptr;   // three per triangle
    int triangleCount = 0;
    SilhouetteEdge* edges = nullptr;
    int edgeCount = 0;
};

class ModelResource : public Resource {
public:
    // The create function of type 5.
    static Resource* Create(ResourceId id);
    // Registers type 5 for "qzmod" with the resource manager.
    static void RegisterType();
    static void UnregisterType();

    // Empty; 120 bytes accounted.
    explicit ModelResource(ResourceId id);
    // Releases the parts' geometries, the materials, then frees the bones,
    // the silhouette and the arrays.
    ~ModelResource() override;

    // The file may be read into the shared read buffer.
    uint32_t GetLoadFlags() override { return 1; }
    // The file's bytes as a model record with its offsets from the start.
    void Load(DataBuffer* data) override;

    // Parses the model record at record, whose offsets count from base;
    // only base to base + size is read. Fatal as CheckModelData, naming the
    // model name. Marks the model loaded.
    void LoadFromMemory(const uint8_t* record, const uint8_t* base, size_t size, const char* name);

    // The model embedded in the resource being built, under its next
    // embedded id named by the record's name: a live one gains a reference,
    // otherwise one is built from the record. One reference for the caller.
    // Fatal "ModelResource: bad file %s (%s)" when the record or its name
    // lies outside the bytes, and as LoadFromMemory.
    static ModelResource* FindOrCreateEmbedded(const uint8_t* record, const uint8_t* base, size_t size);

    const char* GetName();
    bool HasBones() const { return bones != nullptr; }
    int GetBoneCount() const { return bones != nullptr ? bones->Num() : 0; }

    DynArray<Material*> materials;  // one reference each, file order
    DynArray<ModelMesh> meshes;
    DynArray<ModelBone>* bones;  // null without a bone table; may be empty
    SilhouetteMesh* silhouette;  // owned; null without one
    BoundingSphere bounds;
    float pointE[3];
    float pointF[3];

private:
    void LoadMesh(ModelMesh& mesh, const uint8_t* record, const StreamData& data);
    void LoadPart(ModelPart& part, const uint8_t* record, const StreamData& data);
    void LoadBones(const uint8_t* header, const uint8_t* base);
    void LoadSilhouette(const uint8_t* record, const uint8_t* base);
};
