#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimCurve.h"
#include "engine/anim/AnimSampledTrack.h"
#include "engine/core/ByteOrder.h"
#include "engine/core/Str.h"
#include "engine/math/FloatCompare.h"
#include "engine/platform/os/Log.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/ModelResource.h"
#include "engine/scene/SceneMaterial.h"
#include "engine/scene/SceneModelNode.h"
#include "engine/scene/SceneSkeleton.h"

namespace {

constexpr float kForceSkinning = -2.0f;
constexpr uint32_t kMeshMaskBytes = kSceneMeshMaskBits / 8;

// Any element off by 2^-19 or more.
bool WorldMoved(const Matrix4& a, const Matrix4& b) {
    for (int i = 0; i < 16; ++i)
        if (!NearlyZero(a.m[i] - b.m[i])) return true;
    return false;
}

}  // namespace

void SceneModelNode::UpdateSkeleton(const Matrix4& world) {
    if (skeleton == nullptr) return;
    bool moved = WorldMoved(world, cachedWorld);
    // Bones added to a skeleton in use are not yet in the last result.
    bool forced = cachedTime == kForceSkinning || boneMatrices.Num() != skeleton->GetBoneCount();
    AnimClip* clip = nullptr;
    float time = -1.0f;
    AnimBinding* binding = skeleton->FindAnimBinding(kAnimBones);
    if (binding != nullptr) {
        clip = binding->player.clip;
        time = binding->player.time;
        if (!moved && !forced && clip == cachedClip && IsSameAnimFrame(time, cachedTime)) return;
    } else if (!moved && !forced && cachedClip == nullptr) {
        return;
    }
    skeleton->ComputeBoneMatrices(boneMatrices, world);
    cachedWorld = world;
    CacheClip(clip);
    cachedTime = time;
}

const Matrix4& SceneModelNode::GetBoneMatrix(int index) {
    UpdateSkeleton(GetUpdatedWorldMatrix());
    return boneMatrices[index];
}

void SceneModelNode::GetAttachmentMatrix(Matrix4& out, int index) {
    const SceneAttachmentPoint& point = attachments[index];
    const Matrix4& world = GetUpdatedWorldMatrix();
    const Matrix4* above = &world;
    if (point.bone >= 0) {
        UpdateSkeleton(world);
        if (point.bone < boneMatrices.Num()) above = &boneMatrices[point.bone];
    }
    Matrix4 local;
    point.transform.ToMatrix(local);
    Matrix4::MultiplyAffine(out, *above, local);
    out.m[3] = 0.0f;
    out.m[7] = 0.0f;
    out.m[11] = 0.0f;
    out.m[15] = 1.0f;
}

bool SceneModelNode::FindAttachment(const char* wanted, Matrix4& out) {
    for (int i = 0; i < attachments.Num(); ++i) {
        if (!StrEqual(attachments[i].name, wanted)) continue;
        GetAttachmentMatrix(out, i);
        return true;
    }
    return false;
}

void SceneModelNode::GetEffectMatrix(Matrix4& out, uint32_t attachment) {
    if (attachment == kSceneNodeNoAttachment) {
        SceneNode::GetEffectMatrix(out, attachment);
        return;
    }
    GetAttachmentMatrix(out, static_cast<int>(attachment));
}

void SceneModelNode::ApplyMeshVisibility() {
    if (!HasAnim(kAnimMeshVisibility)) return;
    const AnimPlayer& player = FindAnimBinding(kAnimMeshVisibility)->player;
    uint8_t value[kMeshMaskBytes];
    player.clip->sampled->GetValue(value, sizeof value, player.GetFrame());
    for (int i = 0; i < instance->meshInstanceCount; ++i) {
        uint32_t bit = static_cast<uint32_t>(i);
        // Bit i is bit i % 32 of little-endian word i / 32.
        bool shown = bit < kSceneMeshMaskBits && ((ReadLE32(value + bit / 32 * 4) >> (bit % 32)) & 1u) != 0;
        instance->meshInstances[i].SetHidden(!shown);
    }
}

void SceneModelNode::Render() {
    for (SceneModelMaterial& entry : materials) entry.material->Apply();
    ApplyMeshVisibility();
    const Matrix4& world = GetUpdatedWorldMatrix();
    if (skeleton == nullptr) {
        instance->Draw(world);
        return;
    }
    UpdateSkeleton(world);
    int modelBones = instance->model->GetBoneCount();
    if (boneMatrices.Num() != modelBones) {
        // The model's palette would be read past one list or the other.
        if (!reportedBoneMismatch)
            LogMessage("SceneModelNode: %s: skeleton %s has %d bones, the model %d; drawn rigid", name,
                       skeleton->GetName(), boneMatrices.Num(), modelBones);
        reportedBoneMismatch = true;
        instance->Draw(world);
        return;
    }
    if (modelBones == 0) {
        instance->Draw(world);
        return;
    }
    instance->DrawSkinned(boneMatrices.Data(), boneMatrices.Num());
}
