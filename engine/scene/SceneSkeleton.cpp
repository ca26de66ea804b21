/*
 * Turns a flat list of bones into one matrix per bone, taken from the playing clip's pose when its
 * bone count fits and from the rest transforms otherwise. AddBone refuses a parent that is not yet
 * in the list. The rest pass relies on that order to finish in a single walk.
 */
#include "engine/scene/SceneSkeleton.h"

#include "engine/anim/AnimBinding.h"
#include "engine/anim/AnimClip.h"
#include "engine/anim/AnimSkeletonPose.h"
#include "engine/platform/os/Log.h"

SceneSkeleton::SceneSkeleton(const char* skeletonName, int boneCapacity)
    : SceneObject(skeletonName), m_capacity(boneCapacity) {
    if (boneCapacity > 0) bones.Reserve(boneCapacity);
}

bool SceneSkeleton::SupportsAnimType(uint32_t animType) const { return animType == kAnimBones; }

SceneSkeleton* SceneSkeleton::Clone() const {
    SceneSkeleton* copy = new SceneSkeleton(name, m_capacity);
    copy->CopyAnimsFrom(*this);
    for (const SceneBone& bone : bones) copy->bones.Append(bone);
    return copy;
}

bool SceneSkeleton::AddBone(const Transform& rest, uint32_t parent) {
    // With three bones present parent 2 is accepted and 3 refused, so a bone can name neither
    // itself nor a later one.
    if (parent != kSceneBoneNoParent && parent >= static_cast<uint32_t>(bones.Num())) return false;
    bones.Append(SceneBone{rest, parent});
    return true;
}

void SceneSkeleton::ComputeBoneMatrices(DynArray<Matrix4>& out, const Matrix4& root) {
    if (HasAnim(kAnimBones)) {
        const AnimPlayer& player = FindAnimBinding(kAnimBones)->player;
        AnimSkeletonPose* pose = player.clip->pose;
        if (pose->GetBoneCount() == bones.Num()) {
            pose->EvaluateMatrices(out, player.time, root);
            return;
        }
        // Users index the result by the skeleton's bones.
        if (!m_reportedPoseMismatch)
            LogMessage("SceneSkeleton: %s has %d bones, its animation %d; using the rest pose", name, bones.Num(),
                       pose->GetBoneCount());
        // A skeleton drawn every frame logs once; a clone starts with the flag false again.
        m_reportedPoseMismatch = true;
    }
    ComputeRestMatrices(out, root);
}

void SceneSkeleton::ComputeRestMatrices(DynArray<Matrix4>& out, const Matrix4& root) const {
    out.Reserve(bones.Num());
    out.Empty();
    for (const SceneBone& bone : bones) {
        Matrix4 local;
        bone.rest.ToMatrix(local);
        // A copy: the array may grow below.
        Matrix4 above = bone.parent == kSceneBoneNoParent ? root : out[static_cast<int>(bone.parent)];
        Matrix4 result;
        Matrix4::MultiplyAffine(result, above, local);
        // Sets the four elements outside the affine part to 0, 0, 0, 1, whatever the product left
        // in them.
        result.m[3] = 0.0f;
        result.m[7] = 0.0f;
        result.m[11] = 0.0f;
        result.m[15] = 1.0f;
        out.Append(result);
    }
}

bool SceneSkeleton::MatchesPose(const AnimSkeletonPose& pose) const {
    if (pose.GetBoneCount() != bones.Num()) return false;
    for (int i = 0; i < bones.Num(); ++i) {
        // The pose marks a root by a negative parent, the skeleton by kSceneBoneNoParent, so the
        // one is mapped to the other before comparing.
        uint32_t poseParent =
            pose.bones[i].parent < 0 ? kSceneBoneNoParent : static_cast<uint32_t>(pose.bones[i].parent);
        if (poseParent != bones[i].parent) return false;
    }
    return true;
}
