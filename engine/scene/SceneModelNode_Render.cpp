/*
 * Draws a model node and answers where its bones and attachment points are. Render, GetBoneMatrix
 * and GetAttachmentMatrix each bring the world matrix up to date first and hand it to
 * UpdateSkeleton, which refills the shared bone matrices only when its cached inputs no longer
 * match. Lookups by name or by effect index end in GetAttachmentMatrix.
 */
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

// Distinct from -1, the time cached when the skeleton has no bone binding.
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
    if (m_skeleton == nullptr) return;
    // Compared with the matrix of the last skinning, not of the last call, so slow drift adds up
    // until it passes the threshold.
    bool moved = WorldMoved(world, m_cachedWorld);
    // Bones added to a skeleton in use are not yet in the last result.
    bool forced = m_cachedTime == kForceSkinning || m_boneMatrices.Num() != m_skeleton->GetBoneCount();
    AnimClip* clip = nullptr;
    float time = -1.0f;
    AnimBinding* binding = m_skeleton->FindAnimBinding(kAnimBones);
    if (binding != nullptr) {
        clip = binding->player.clip;
        time = binding->player.time;
        if (!moved && !forced && clip == m_cachedClip && IsSameAnimFrame(time, m_cachedTime)) return;
    } else if (!moved && !forced && m_cachedClip == nullptr) {
        // Without a binding, a cached clip means the last pose came from a clip since removed. One
        // more run replaces that pose and caches null, after which calls stop here.
        return;
    }
    m_skeleton->ComputeBoneMatrices(m_boneMatrices, world);
    // Storing all three inputs together ends a forced run too, since the time overwrites
    // kForceSkinning.
    m_cachedWorld = world;
    CacheClip(clip);
    m_cachedTime = time;
}

const Matrix4& SceneModelNode::GetBoneMatrix(int index) {
    UpdateSkeleton(GetUpdatedWorldMatrix());
    // The reference points into the node's own list, so the next skinning may change what it
    // shows.
    return m_boneMatrices[index];
}

void SceneModelNode::GetAttachmentMatrix(Matrix4& out, int index) {
    const SceneAttachmentPoint& point = m_attachments[index];
    const Matrix4& world = GetUpdatedWorldMatrix();
    const Matrix4* above = &world;
    if (point.bone >= 0) {
        UpdateSkeleton(world);
        // Tested after the update, which may resize the list; a bone past its end leaves the world
        // matrix in place.
        if (point.bone < m_boneMatrices.Num()) above = &m_boneMatrices[point.bone];
    }
    Matrix4 local;
    point.transform.ToMatrix(local);
    Matrix4::MultiplyAffine(out, *above, local);
    // Written out so that out is a complete affine matrix whatever it held before.
    out.m[3] = 0.0f;
    out.m[7] = 0.0f;
    out.m[11] = 0.0f;
    out.m[15] = 1.0f;
}

bool SceneModelNode::FindAttachment(const char* wanted, Matrix4& out) {
    for (int i = 0; i < m_attachments.Num(); ++i) {
        if (!StrEqual(m_attachments[i].name, wanted)) continue;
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
    // kSceneNodeOwnPlacement must not get here, as it would become index -2; UpdateEffects filters
    // it out before asking for a matrix.
    GetAttachmentMatrix(out, static_cast<int>(attachment));
}

void SceneModelNode::ApplyMeshVisibility() {
    if (!HasAnim(kAnimMeshVisibility)) return;
    const AnimPlayer& player = FindAnimBinding(kAnimMeshVisibility)->player;
    uint8_t value[kMeshMaskBytes];
    player.clip->sampled->GetValue(value, sizeof value, player.GetFrame());
    for (int i = 0; i < m_instance->meshInstanceCount; ++i) {
        // Mesh 37 reads the word at byte 4 (37 / 32 = 1) and tests its bit 5. Meshes from 512 up
        // fail the range test before the buffer is read, and are hidden.
        uint32_t bit = static_cast<uint32_t>(i);
        // Bit i is bit i % 32 of little-endian word i / 32.
        bool shown = bit < kSceneMeshMaskBits && ((ReadLE32(value + bit / 32 * 4) >> (bit % 32)) & 1u) != 0;
        m_instance->meshInstances[i].SetHidden(!shown);
    }
}

void SceneModelNode::Render() {
    for (SceneModelMaterial& entry : m_materials) entry.material->Apply();
    ApplyMeshVisibility();
    const Matrix4& world = GetUpdatedWorldMatrix();
    if (m_skeleton == nullptr) {
        m_instance->Draw(world);
        return;
    }
    UpdateSkeleton(world);
    int modelBones = m_instance->model->GetBoneCount();
    if (m_boneMatrices.Num() != modelBones) {
        // The model's palette would be read past one list or the other.
        if (!m_reportedBoneMismatch)
            LogMessage("SceneModelNode: %s: skeleton %s has %d bones, the model %d; drawn rigid", name,
                       m_skeleton->GetName(), m_boneMatrices.Num(), modelBones);
        // Set once per node, so a mismatch met on every draw does not fill the log.
        m_reportedBoneMismatch = true;
        m_instance->Draw(world);
        return;
    }
    // Both counts are 0 here, so there is no matrix to skin with.
    if (modelBones == 0) {
        m_instance->Draw(world);
        return;
    }
    m_instance->DrawSkinned(m_boneMatrices.Data(), m_boneMatrices.Num());
}
