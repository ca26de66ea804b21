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
    : SceneNode(nodeName), instance(modelInstance) {}

SceneModelNode::~SceneModelNode() {
    for (SceneModelMaterial& entry : materials) entry.material->Release();
    materials.Clear();
    CacheClip(nullptr);
    if (skeleton != nullptr) skeleton->Release();
    skeleton = nullptr;
    delete vertexWeights;
    vertexWeights = nullptr;
    delete instance;
    instance = nullptr;
    boneMatrices.Clear();
    attachments.Clear();
}

bool SceneModelNode::SupportsAnimType(uint32_t animType) const {
    return animType == kAnimMeshVisibility || SceneNode::SupportsAnimType(animType);
}

void SceneModelNode::ResetAnims() {
    SceneObject::ResetAnims();
    // The skeleton keeps its place; Update still advances it.
    for (SceneModelMaterial& entry : materials) entry.material->ResetAnims();
}

void SceneModelNode::Update(float dt) {
    SceneNode::Update(dt);
    for (SceneModelMaterial& entry : materials) entry.material->UpdateAnims(dt);
    if (skeleton != nullptr) skeleton->UpdateAnims(dt);
}

SceneModelNode* SceneModelNode::Clone() const {
    SceneModelNode* node = new SceneModelNode(name, ModelInstance::Clone(*instance));
    node->CopyModelFrom(*this);
    return node;
}

void SceneModelNode::CopyModelFrom(const SceneModelNode& other) {
    CopyFrom(other);
    for (const SceneModelMaterial& entry : other.materials) {
        SceneMaterial* copy = entry.material->Clone();
        AddMaterial(copy, entry.meshMask);
        copy->Release();
    }
    if (other.skeleton != nullptr) {
        SceneSkeleton* copy = other.skeleton->Clone();
        SetSkeleton(copy);
        copy->Release();
    }
    if (other.vertexWeights != nullptr) SetVertexWeights(other.vertexWeights->Clone());
    for (const SceneAttachmentPoint& point : other.attachments) attachments.Append(point);
}

void SceneModelNode::AddMaterial(SceneMaterial* material, const BitArray& meshMask) {
    material->AddRef();
    BitArray mask(kSceneMeshMaskBits);
    // A mask of another length gives what it has, never more.
    uint32_t words = meshMask.WordCount() < mask.WordCount() ? meshMask.WordCount() : mask.WordCount();
    mask.Load(meshMask.Words(), words * sizeof(uint32_t));
    materials.Append(SceneModelMaterial{material, mask});
    for (int i = 0; i < instance->meshInstanceCount && static_cast<uint32_t>(i) < kSceneMeshMaskBits; ++i)
        if (mask.IsSet(static_cast<uint32_t>(i))) instance->meshInstances[i].SetMaterial(material->GetMaterial());
}

void SceneModelNode::AddAttachmentPoint(const char* pointName, const Transform& transform, int32_t bone) {
    SceneAttachmentPoint point;
    StrCopyOrDie(point.name, pointName, kSceneAttachmentNameSize);
    point.transform = transform;
    point.bone = bone;
    attachments.Append(point);
}

void SceneModelNode::SetVertexWeights(VertexWeightList* weights) {
    if (weights == vertexWeights) return;
    delete vertexWeights;
    vertexWeights = weights;
}

void SceneModelNode::SetSkeleton(SceneSkeleton* newSkeleton) {
    if (newSkeleton != nullptr) newSkeleton->AddRef();
    if (skeleton != nullptr) skeleton->Release();
    skeleton = newSkeleton;
    CacheClip(nullptr);
    if (skeleton != nullptr) boneMatrices.Reserve(skeleton->GetBoneCount());
    cachedTime = -2.0f;
    reportedBoneMismatch = false;
}

int SceneModelNode::GetBoneCount() const { return skeleton != nullptr ? skeleton->GetBoneCount() : 0; }

SceneMaterial* SceneModelNode::FindMaterial(const char* wanted) const {
    for (const SceneModelMaterial& entry : materials)
        if (StrEqual(entry.material->GetName(), wanted)) return entry.material;
    return nullptr;
}

void SceneModelNode::ApplyLightMasks(const DynArray<uint32_t>& lightMasks) {
    for (SceneModelMaterial& entry : materials) entry.material->ApplyLightMask(lightMasks);
}

void SceneModelNode::CacheClip(AnimClip* clip) {
    if (clip == cachedClip) return;
    if (clip != nullptr && clip->owner != nullptr) clip->owner->AddRef();
    if (cachedClip != nullptr && cachedClip->owner != nullptr) cachedClip->owner->Release();
    cachedClip = clip;
}
