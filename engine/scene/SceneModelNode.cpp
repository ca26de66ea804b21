/*
 * Holds what a model node adds to a plain scene node: a model instance, materials bound to its
 * meshes through bit masks, an optional skeleton, vertex weights and attachment points. Materials
 * and the skeleton are shared by reference count, while the instance and the weights belong to
 * this node alone. Update advances the node, then its materials and skeleton; cloning rebuilds the
 * same parts through the ordinary setters. A cached animation clip is kept alive by a reference on
 * the resource that owns it.
 */
#include "engine/scene/SceneModelNode.h"

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimResource.h"
#include "engine/core/Str.h"
#include "engine/math/VertexWeightList.h"
#include "engine/render/ModelInstance.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneSkeleton.h"

SceneModelNode::SceneModelNode(const char* nodeName, ModelInstance* modelInstance)
    : SceneNode(nodeName), m_instance(modelInstance) {}

SceneModelNode::~SceneModelNode() {
    for (SceneModelMaterial& entry : m_materials) entry.material->Release();
    m_materials.Clear();
    // Gives back the reference held on the cached clip's owner; without this the animation
    // resource would never be freed.
    CacheClip(nullptr);
    if (m_skeleton != nullptr) m_skeleton->Release();
    m_skeleton = nullptr;
    delete m_vertexWeights;
    m_vertexWeights = nullptr;
    delete m_instance;
    m_instance = nullptr;
    m_boneMatrices.Clear();
    m_attachments.Clear();
}

bool SceneModelNode::SupportsAnimType(uint32_t animType) const {
    return animType == kAnimMeshVisibility || SceneNode::SupportsAnimType(animType);
}

void SceneModelNode::ResetAnims() {
    SceneObject::ResetAnims();
    // The skeleton keeps its place; Update still advances it.
    for (SceneModelMaterial& entry : m_materials) entry.material->ResetAnims();
}

void SceneModelNode::Update(float dt) {
    SceneNode::Update(dt);
    for (SceneModelMaterial& entry : m_materials) entry.material->UpdateAnims(dt);
    if (m_skeleton != nullptr) m_skeleton->UpdateAnims(dt);
}

bool SceneModelNode::IsStill() const {
    if (!SceneNode::IsStill()) return false;
    for (const SceneModelMaterial& entry : m_materials)
        if (entry.material->IsAnyBindingPlaying()) return false;
    // A playing skeleton keeps the node from being still even when the node and its materials have
    // no playing animation.
    return m_skeleton == nullptr || !m_skeleton->IsAnyBindingPlaying();
}

SceneModelNode* SceneModelNode::Clone() const {
    SceneModelNode* node = new SceneModelNode(name, ModelInstance::Clone(*m_instance));
    node->CopyModelFrom(*this);
    return node;
}

void SceneModelNode::CopyModelFrom(const SceneModelNode& other) {
    CopyFrom(other);
    for (const SceneModelMaterial& entry : other.m_materials) {
        SceneMaterial* copy = entry.material->Clone();
        // Entries are added in their original order, because where masks overlap the later
        // material wins on a mesh. AddMaterial also assigns the copy to this node's own mesh
        // instances and takes its own reference, so the one from Clone is released next.
        AddMaterial(copy, entry.meshMask);
        copy->Release();
    }
    if (other.m_skeleton != nullptr) {
        SceneSkeleton* copy = other.m_skeleton->Clone();
        SetSkeleton(copy);
        copy->Release();
    }
    // SetVertexWeights takes ownership, so the cloned list is not freed here.
    if (other.m_vertexWeights != nullptr) SetVertexWeights(other.m_vertexWeights->Clone());
    for (const SceneAttachmentPoint& point : other.m_attachments) m_attachments.Append(point);
}

void SceneModelNode::AddMaterial(SceneMaterial* material, const BitArray& meshMask) {
    material->AddRef();
    BitArray mask(kSceneMeshMaskBits);
    // A mask of another length gives what it has, never more.
    uint32_t words = meshMask.WordCount() < mask.WordCount() ? meshMask.WordCount() : mask.WordCount();
    // Load takes bytes, not words: a mask of 2 words loads 8 bytes.
    mask.Load(meshMask.Words(), words * sizeof(uint32_t));
    m_materials.Append(SceneModelMaterial{material, mask});
    // Meshes whose bit is clear, or whose index is beyond the mask, keep the material they had.
    for (int i = 0; i < m_instance->meshInstanceCount && static_cast<uint32_t>(i) < kSceneMeshMaskBits; ++i)
        if (mask.IsSet(static_cast<uint32_t>(i))) m_instance->meshInstances[i].SetMaterial(material->GetMaterial());
}

void SceneModelNode::AddAttachmentPoint(const char* pointName, const Transform& transform, int32_t bone) {
    SceneAttachmentPoint point;
    StrCopyOrDie(point.name, pointName, kSceneAttachmentNameSize);
    point.transform = transform;
    point.bone = bone;
    m_attachments.Append(point);
}

void SceneModelNode::SetVertexWeights(VertexWeightList* weights) {
    // Passing the list already held must do nothing, or the delete below would free the list that
    // is then kept.
    if (weights == m_vertexWeights) return;
    delete m_vertexWeights;
    m_vertexWeights = weights;
}

void SceneModelNode::SetSkeleton(SceneSkeleton* newSkeleton) {
    // The new reference is taken before the old one is dropped, so setting the same skeleton again
    // cannot destroy it in between.
    if (newSkeleton != nullptr) newSkeleton->AddRef();
    if (m_skeleton != nullptr) m_skeleton->Release();
    m_skeleton = newSkeleton;
    // The cached clip, time and mismatch flag belong to the previous skeleton, so they are reset
    // even when the new one is null.
    CacheClip(nullptr);
    if (m_skeleton != nullptr) m_boneMatrices.Reserve(m_skeleton->GetBoneCount());
    m_cachedTime = -2.0f;
    m_reportedBoneMismatch = false;
}

int SceneModelNode::GetBoneCount() const { return m_skeleton != nullptr ? m_skeleton->GetBoneCount() : 0; }

// With duplicate names the material added first is returned. The caller gets no reference of its
// own.
SceneMaterial* SceneModelNode::FindMaterial(const char* wanted) const {
    for (const SceneModelMaterial& entry : m_materials)
        if (StrEqual(entry.material->GetName(), wanted)) return entry.material;
    return nullptr;
}

void SceneModelNode::ApplyLightMasks(const DynArray<uint32_t>& lightMasks) {
    for (SceneModelMaterial& entry : m_materials) entry.material->ApplyLightMask(lightMasks);
}

void SceneModelNode::CacheClip(AnimClip* clip) {
    if (clip == m_cachedClip) return;
    // The clip itself is not counted; its owner is. The new owner is referenced before the old one
    // is released because both clips may come from the same resource, whose last reference could
    // be the one held here. A clip without an owner is cached with no reference.
    if (clip != nullptr && clip->owner != nullptr) clip->owner->AddRef();
    if (m_cachedClip != nullptr && m_cachedClip->owner != nullptr) m_cachedClip->owner->Release();
    m_cachedClip = clip;
}
