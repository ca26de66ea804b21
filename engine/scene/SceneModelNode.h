#pragma once
// A node that draws one model instance at its world transform, with its own
// scene materials (each assigned to meshes by a 512-bit mask), an optional
// skeleton whose bone matrices skin the model, named attachment points and
// an optional vertex weight list.
//
// Skinning is cached: the bone matrices are recomputed only when the world
// matrix (by 2^-19 per element), the bone clip or its time changes, and once
// after a skeleton is set. A skeleton whose bone count differs from the
// model's is drawn rigid, with one log line. Main thread only.

#include <cstdint>

#include "engine/core/BitArray.h"
#include "engine/core/DynArray.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Transform.h"
#include "engine/scene/SceneNode.h"

class ModelInstance;
class SceneMaterial;
class SceneSkeleton;
class VertexWeightList;
struct AnimClip;

// Mesh masks and mesh-visibility values cover this many meshes.
constexpr uint32_t kSceneMeshMaskBits = 512;
// Attachment names hold 63 characters and the terminator.
constexpr int kSceneAttachmentNameSize = 64;

struct SceneModelMaterial {
    SceneMaterial* material;  // one reference
    BitArray meshMask;        // kSceneMeshMaskBits bits; bit i selects mesh i
};

struct SceneAttachmentPoint {
    char name[kSceneAttachmentNameSize];
    Transform transform;  // position and rotation, scale 1
    int32_t bone;         // negative: on the node itself
};

class SceneModelNode : public SceneNode {
public:
    // Takes ownership of instance (not null); no materials, skeleton,
    // attachment points or vertex weights.
    SceneModelNode(const char* name, ModelInstance* instance);
    // The node of a scene's model record: an instance of the scene's
    // embedded model, the record's materials on their masked meshes, its
    // attachment points, skeleton and vertex weights. The caller owns the
    // returned reference.
    static SceneModelNode* CreateFromRecord(SceneResource* scene, const uint8_t* record);
    // Releases the materials, the cached clip and the skeleton, deletes the
    // vertex weights and the instance.
    ~SceneModelNode() override;

    uint32_t GetObjectType() const override { return kSceneObjectModelNode; }
    // Transform, visibility and mesh visibility.
    bool SupportsAnimType(uint32_t animType) const override;
    // The node's bindings, then every material's; the skeleton's are left.
    void ResetAnims() override;
    // The node's update with its children, then the materials' animations in
    // order, then the skeleton's.
    void Update(float dt) override;
    // The node's stillness and no material or skeleton binding playing.
    bool IsStill() const override;
    // A copy of the instance in a new node with copies of the node state,
    // clones of the materials (new Materials, same masks) and the skeleton,
    // a copy of the vertex weights and the attachment points.
    SceneModelNode* Clone() const override;
    // Applies the materials and the mesh-visibility animation, then draws
    // the instance at the world matrix, skinned when there is a skeleton.
    // Between RenderScene::Begin and End.
    void Render() override;
    // An index other than kSceneNodeNoAttachment is an attachment point.
    void GetEffectMatrix(Matrix4& out, uint32_t attachment) override;

    // Appends the material (a new reference) with a copy of the mask, and
    // gives its Material to every mesh of the instance whose bit is set; a
    // mesh selected by several materials keeps the last one's.
    void AddMaterial(SceneMaterial* material, const BitArray& meshMask);
    // The name is copied; one of 64 bytes or more is fatal through the
    // bounded copy. A negative bone hangs the point on the node itself.
    void AddAttachmentPoint(const char* name, const Transform& transform, int32_t bone);
    // Takes ownership of weights (may be null); the old list is deleted.
    void SetVertexWeights(VertexWeightList* weights);
    // A reference on the new skeleton (may be null), the old one released;
    // the next skinning runs whatever else changed.
    void SetSkeleton(SceneSkeleton* skeleton);

    // The skeleton's bone count; 0 without one.
    int GetBoneCount() const;
    // Bone index's matrix (index below GetBoneCount) after the world matrix
    // and the skinning are brought up to date.
    const Matrix4& GetBoneMatrix(int index);
    // The point's transform under the node's world matrix, or under its
    // bone's matrix (skinning brought up to date); a point on a bone that the
    // skeleton does not have follows the world matrix. index below
    // GetAttachmentPointCount.
    void GetAttachmentMatrix(Matrix4& out, int index);
    // The first point of exactly that name into out; false, out untouched,
    // when there is none.
    bool FindAttachment(const char* name, Matrix4& out);
    // The first material of exactly that name, or null.
    SceneMaterial* FindMaterial(const char* name) const;
    // Every material takes its light mask from the scene's list.
    void ApplyLightMasks(const DynArray<uint32_t>& lightMasks);
    // Recomputes the bone matrices under world unless the cache says they
    // are current; nothing without a skeleton.
    void UpdateSkeleton(const Matrix4& world);
    // Shows exactly the meshes whose bit is set in the mesh-visibility
    // animation's value; nothing without that animation.
    void ApplyMeshVisibility();

    ModelInstance* GetModelInstance() const { return m_instance; }
    int GetMaterialCount() const { return m_materials.Num(); }
    const SceneModelMaterial& GetMaterialEntry(int index) const { return m_materials[index]; }
    SceneSkeleton* GetSkeleton() const { return m_skeleton; }
    VertexWeightList* GetVertexWeights() const { return m_vertexWeights; }
    int GetAttachmentPointCount() const { return m_attachments.Num(); }
    const SceneAttachmentPoint& GetAttachmentPoint(int index) const { return m_attachments[index]; }

private:
    void CopyModelFrom(const SceneModelNode& other);
    void CacheClip(AnimClip* clip);

    ModelInstance* m_instance;  // owned
    DynArray<SceneModelMaterial> m_materials;
    SceneSkeleton* m_skeleton = nullptr;          // one reference, or null
    VertexWeightList* m_vertexWeights = nullptr;  // owned, or null
    DynArray<Matrix4> m_boneMatrices;             // the last skinning
    DynArray<SceneAttachmentPoint> m_attachments;
    // The inputs of the last skinning; time -2 forces the next one.
    Matrix4 m_cachedWorld;
    AnimClip* m_cachedClip = nullptr;  // a reference on its resource
    float m_cachedTime = -1.0f;
    bool m_reportedBoneMismatch = false;
};
